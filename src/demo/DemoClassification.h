#pragma once

#include <span>

// The blocks of the Korean classification of diseases (KCD, after ICD-10) for the demo clinic's disease table:
// table "dis" holds each block as a row whose code is the block's number ("1", "2", ...), its names, and its code
// range as own code ("A00-A09"). The disease tab's classification browser lists the chapters, their block numbers
// and the blocks of a chapter from these rows. Every text is UTF-8 and encodable in CP949; limits are in CP949
// bytes (a Hangul syllable takes 2, an ASCII character 1).

namespace demo {

struct ClassificationBlock {
    int number;         // 1, 2, ... in code order, at most 303
    const char *range;  // first and last code of the block, exactly 7 characters: "A00-A09"
    const char *nameKo; // Korean name, <= 60 bytes
    const char *nameEn; // English name, <= 60 bytes
};

struct ClassificationChapter {
    const char *roman;  // "I" to "XXII"
    const char *range;  // first and last code of the chapter, "A00-B99"
    const char *nameKo; // Korean name, e.g. "특정 감염성 및 기생충성 질환"
    int firstBlock;     // numbers of the chapter's first and last block
    int lastBlock;
};

// Every block of the 22 chapters, chapter by chapter in code order, numbered 1, 2, ...
std::span<const ClassificationBlock> classificationBlocks();
// The 22 chapters, I to XXII, with the numbers of their first and last block.
std::span<const ClassificationChapter> classificationChapters();

} // namespace demo
