/*
 * Runs the seal command: "set FILE" installs a seal image and "remove" deletes it, for the licence
 * named by --licence or, without it, the licence number in the clinic's setup. The image must pass
 * the PNG check before SealImages::Install sees it, and the closing message names the path that
 * Install or Remove reported.
 */
#include "QamdbSeal.h"

#include "core/SealImages.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"

#include <QCommandLineParser>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

using namespace qam;

namespace {
const QString LicenceOption = QStringLiteral("licence");

// Why `file` cannot be a seal, or empty: a PNG by its content (not its name) that decodes whole. The seal prints
// with its transparency, which only PNG of the usual formats keeps.
QString notASeal(const QString &file)
{
    QImageReader reader(file);
    // Content decides, so a PNG named otherwise passes and a file merely named .png is refused.
    reader.setDecideFormatFromContent(true);
    if (reader.format() != QByteArrayLiteral("png"))
        return QStringLiteral("%1: PNG 그림 파일이 아닙니다.").arg(file);
    // Decoding the whole image catches a truncated or corrupt PNG that a valid header alone would
    // let through.
    const QImage image = reader.read();
    if (image.isNull())
        return QStringLiteral("%1: 그림을 읽을 수 없습니다 (%2).").arg(file, reader.errorString());
    return {};
}
} // namespace

void AddSealOptions(QCommandLineParser &parser)
{
    parser.addOption({LicenceOption, QStringLiteral("seal: 도장 주인의 면허번호 (없으면 진료실 의사의 것, 설정 3)."),
                      QStringLiteral("N")});
}

int runSealCommand(const QStringList &arguments, const QCommandLineParser &parser, QTextStream &out)
{
    const QString verb = arguments.value(0);
    const bool set = verb == QStringLiteral("set") && arguments.size() == 2;
    const bool remove = verb == QStringLiteral("remove") && arguments.size() == 1;
    if (!set && !remove) {
        out << "qamdb seal set --root DIR [--licence N] FILE | seal remove --root DIR [--licence N]" << Qt::endl;
        return 2;
    }
    QString licence = parser.value(LicenceOption);
    // An explicit --licence is used as given, and the setup table is read only when that option is
    // absent.
    if (!parser.isSet(LicenceOption)) {
        if (!LoadSetupTable()) {
            out << "설정 파일을 읽을 수 없습니다: " << setupDatabasePath() << Qt::endl;
            return 1;
        }
        licence = Setup::text(Setup::LicenceNumber);
    }
    QString path;
    QString why;
    if (set) {
        why = notASeal(arguments.at(1));
        if (why.isEmpty())
            why = SealImages::Install(licence, arguments.at(1), &path);
    } else {
        why = SealImages::Remove(licence, &path);
    }
    if (!why.isEmpty()) {
        out << why << Qt::endl;
        return 1;
    }
    out << (set ? "도장을 두었습니다: " : "도장을 지웠습니다: ") << path << Qt::endl;
    return 0;
}
