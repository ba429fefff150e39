#pragma once

#include <span>

// Fictitious content for the demo clinic: patient names and addresses, diagnoses, opinion phrases, insurers,
// postal codes, fee items, drugs, chart lines, holidays and vaccines. Every text is UTF-8 and encodable in CP949;
// the byte limits noted below are counted in CP949 bytes (a Hangul syllable takes 2, an ASCII character 1). All
// names, numbers and addresses are made up; disease codes follow the Korean classification of diseases (KCD).

namespace demo {

struct DiseaseEntry {
    const char *code;   // upper case, no dot, e.g. "J00", "J069", "M5456"; <= 10 bytes
    const char *nameKo; // Korean name, <= 60 bytes
    const char *nameEn; // English name, <= 60 bytes
    int department;     // 1 internal medicine, 2 paediatrics, 3 orthopaedics, 4 dermatology, 5 ENT, 6 ophthalmology,
                        // 7 family medicine, 8 neuropsychiatry, 9 obstetrics/gynaecology, 10 urology
    const char *myCode; // the clinic's own short code, "" for most; <= 10 bytes, unique
};

struct PhraseEntry {
    const char *code;  // phrase code <= 8 bytes, e.g. "A" (a heading), "A1", "B3"
    const char *group; // <= 5 bytes; "*" for a group heading row, else the group's letter, e.g. "A"
    const char *text;  // <= 60 bytes
};

// code: 8 digits (<= 15 bytes); name <= 30 bytes.
// cls: 1 National Health Insurance regional branch, 2 public servants and teachers, 3 medical aid (district office).
struct InsurerEntry {
    const char *code;
    int cls;
    const char *name;
};

// code: 6 digits, old style; area "<city> <district> <dong>", <= 50 bytes.
struct PostEntry {
    const char *code;
    const char *area;
};

// code <= 8 bytes, names <= 50 bytes, unit <= 20 bytes; price in won.
struct FeeEntry {
    const char *code;
    const char *nameKo;
    const char *nameEn;
    const char *unit;
    double price;
};

// code <= 10 bytes, name <= 26 bytes, usage "TID", "BID", "QD" or "PRN" (<= 5 bytes).
// bun, the item class of the clinic's charts: 12 oral medicine given in the clinic, 14 oral and 15 external
// prescribed to a pharmacy, 16 injection under the skin or into a muscle, 24 physical therapy, 26 procedure,
// 31 test, 33 radiology. Procedures, tests and therapies carry the code of their fee item.
struct DrugEntry {
    const char *code;
    const char *name;
    const char *usage;
    double dose;
    int days;
    int bun;
};

// ymd "YYYYMMDD"; name <= 100 bytes.
struct HolidayEntry {
    const char *ymd;
    const char *name;
};

// key <= 30 bytes, code <= 10 bytes, name <= 50 bytes.
struct VaccineEntry {
    const char *key;
    const char *code;
    const char *name;
};

// For patient addresses: city, district and dong joined with blanks fit in 50 bytes; postCode is in postCodes().
struct AreaEntry {
    const char *city;
    const char *district;
    const char *dong;
    const char *postCode;
};

// Korean surnames, the common ones repeated to weight them.
std::span<const char *const> surnames();
// Syllables of given names (two are combined).
std::span<const char *const> givenSyllables();
// Patient address areas across several cities.
std::span<const AreaEntry> areas();
// Fictional second address lines (street or apartment), <= 40 bytes.
std::span<const char *const> streetParts();
// Common outpatient diagnoses, grouped by department.
std::span<const DiseaseEntry> diseases();
// Certificate opinion phrases: per group a heading row (group "*", code the group's letter), then its phrases, whose
// group is that letter: a click on a heading finds its phrases by that.
std::span<const PhraseEntry> phrases();
std::span<const InsurerEntry> insurers();
// Old-style postal codes, including every postCode of areas().
std::span<const PostEntry> postCodes();
std::span<const FeeEntry> feeItems();
// Medicines and procedures for orders.
std::span<const DrugEntry> drugs();
// Short chart note lines, <= 50 bytes; a leading "^" marks a vital sign or finding.
std::span<const char *const> symptomLines();
// Korean public holidays 2024 to 2027, in date order.
std::span<const HolidayEntry> holidays();
std::span<const VaccineEntry> vaccines();

} // namespace demo
