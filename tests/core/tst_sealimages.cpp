// The doctors' seals of a clinic: named after the licence number's digits in the clinic's seal folder, put there
// and taken away by the real qamdb seal set / seal remove, which takes a PNG picture only and copies it in.
#include "core/SealImages.h"
#include "core/Setup.h"
#include "support/DemoFixture.h"
#include "support/SealPixels.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

using namespace qam;

namespace {
// Outcome of one qamdb run; the defaults, exit code -1 and no output, stand for a run that did not
// finish normally, so no check expecting 0, 1 or 2 can pass on it.
struct Run {
    int exitCode = -1;
    QString output;
};

// Runs the qamdb binary whose path the QAMDB macro names, with stdout and stderr merged into one
// text so checks can find messages written to either.
Run qamdb(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(QAMDB), arguments);
    // A run that fails to start, takes over 30 seconds or crashes gives the default Run rather
    // than a partial result.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// Encodes an image into memory in the given format; an image the writer cannot save leaves the
// bytes empty.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when every byte was written; Truncate keeps a shorter rewrite from leaving an old
    // tail behind.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Permission bits of the path itself: lstat does not follow a symbolic link, and the 07777 mask
// drops the file-type bits, so a 0640 regular file gives 0640; -1 when the path cannot be
// examined.
int modeOf(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}
} // namespace

class TestSealImages : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString m_pictures; // the files handed to qamdb, outside the clinic

    QString picture(const QString &name) const { return QDir(m_pictures).filePath(name); }
    // Where the seal for the given digits is expected: seal/<digits>.png under the clinic's root,
    // e.g. seal/54321.png.
    QString sealOf(const QString &digits) const { return m_clinic.file(QStringLiteral("seal/%1.png").arg(digits)); }

private slots:
    // Builds once, before all tests, the pictures handed to qamdb; each file covers one case of
    // what seal set must accept or refuse.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        m_pictures = m_clinic.file(QStringLiteral("pictures"));
        QVERIFY(QDir().mkpath(m_pictures));
        const QImage seal = sealpixels::sealPicture(120, 150);
        const QByteArray png = encoded(seal, "PNG");
        QVERIFY(write(picture("seal.png"), png));
        // A second valid PNG with other dimensions, so its bytes differ from seal.png and a
        // replaced seal can be told apart.
        QVERIFY(write(picture("other.png"), encoded(sealpixels::sealPicture(150, 150), "PNG")));
        // A symbolic link to seal.png, to show that seal set stores the bytes behind a link.
        QVERIFY(QFile::link(picture("seal.png"), picture("link.png")));
        // A real JPEG of the same picture; the next file carries its bytes under a .png name, so
        // only a check of the content, not the name, can refuse it.
        QVERIFY(write(picture("photo.jpg"), encoded(seal.convertToFormat(QImage::Format_RGB32), "JPG")));
        QVERIFY(write(picture("photo-named.png"), read(picture("photo.jpg"))));
        // Text, truncated and empty files all named .png, each refused for a different reason.
        QVERIFY(write(picture("notes.png"), "의사 도장\n"));
        // The first half of a valid PNG: its signature is right but the data stops early.
        QVERIFY(write(picture("cut.png"), png.left(png.size() / 2)));
        QVERIFY(write(picture("empty.png"), {}));
    }

    void licenceDigitsNameTheSeal_data()
    {
        QTest::addColumn<QString>("licence");
        QTest::addColumn<QString>("digits");
        // Only digits are kept, in order; full-width digits come out as ASCII, and a licence with
        // none gives an empty string.
        QTest::newRow("digits") << "54321" << "54321";
        QTest::newRow("as written on the form") << "제 54321 호" << "54321";
        QTest::newRow("grouped") << "12,345" << "12345";
        QTest::newRow("typed full-width") << "５４３２１" << "54321";
        QTest::newRow("spaces around") << "  777 " << "777";
        QTest::newRow("no digits") << "면허 없음" << "";
        QTest::newRow("empty") << "" << "";
    }
    void licenceDigitsNameTheSeal()
    {
        QFETCH(QString, licence);
        QFETCH(QString, digits);
        QCOMPARE(SealImages::LicenceDigits(licence), digits);
        // With no digits there is no seal path at all, rather than a file named .png.
        QCOMPARE(SealImages::PathFor(licence), digits.isEmpty() ? QString() : sealOf(digits));
    }

    // qamdb seal set: what it takes, where it puts it, what it refuses.
    void sealSet_data()
    {
        QTest::addColumn<QStringList>("licence"); // the --licence option and its value; none: the clinic's doctor
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("said");
        // said is what the output must contain: the seal's path when taken, otherwise a piece of
        // the refusal message.
        QTest::newRow("a PNG") << QStringList{"--licence", "제 12345 호"} << "seal.png" << true << sealOf("12345");
        // Without --licence the seal is filed under the digits of the clinic's own licence number,
        // 54321 in this fixture.
        QTest::newRow("the clinic's doctor") << QStringList{} << "seal.png" << true << sealOf("54321");
        QTest::newRow("through a link: its picture") << QStringList{"--licence", "222"} << "link.png" << true
                                                      << sealOf("222");
        // JPEG content is refused as not PNG whether it is named .jpg or .png, and text named .png
        // is refused the same way.
        QTest::newRow("a JPEG") << QStringList{"--licence", "333"} << "photo.jpg" << false << "PNG";
        QTest::newRow("a JPEG named .png") << QStringList{"--licence", "333"} << "photo-named.png" << false << "PNG";
        QTest::newRow("text named .png") << QStringList{"--licence", "333"} << "notes.png" << false << "PNG";
        // Damaged, empty or absent files are refused with a message that names the file.
        QTest::newRow("half a PNG") << QStringList{"--licence", "333"} << "cut.png" << false << "cut.png";
        QTest::newRow("an empty file") << QStringList{"--licence", "333"} << "empty.png" << false << "empty.png";
        QTest::newRow("no such file") << QStringList{"--licence", "333"} << "missing.png" << false << "missing.png";
        QTest::newRow("a licence without digits") << QStringList{"--licence", "없음"} << "seal.png" << false
                                                  << "면허번호에 숫자가 없습니다";
    }
    void sealSet()
    {
        QFETCH(QStringList, licence);
        QFETCH(QString, file);
        QFETCH(bool, taken);
        QFETCH(QString, said);
        // Arguments run seal set --root <clinic> [--licence <value>] <picture>; the licence part
        // is empty for the clinic's doctor row.
        const Run run = qamdb(QStringList{"seal", "set", "--root", m_clinic.root()} + licence + QStringList{picture(file)});
        QVERIFY2(run.output.contains(said), qPrintable(run.output));
        // Exit code 1 for every refusal, 0 when the seal was stored.
        QCOMPARE(run.exitCode, taken ? 0 : 1);
        if (!taken) {
            // Every refused row uses licence 333 or one without digits, so no seal for 333 may
            // exist after any of them.
            QVERIFY(!QFileInfo::exists(sealOf("333")));
            return;
        }
        // The picture's bytes, in a file of its own (not a link), for the clinic's group only.
        const QString seal = said;
        // Even when the picture came through link.png, the seal is a regular file holding
        // seal.png's bytes.
        QVERIFY(!QFileInfo(seal).isSymLink());
        QCOMPARE(read(seal), read(picture("seal.png")));
        // 0640: owner reads and writes, group reads, others get nothing.
        QCOMPARE(modeOf(seal), 0640);
        // With no --licence, the printed path must match the one derived from the clinic's
        // LicenceNumber setting.
        if (licence.isEmpty())
            QCOMPARE(seal, SealImages::PathFor(Setup::text(Setup::LicenceNumber)));
    }

    // A second seal replaces the first; a link planted at the seal's name is replaced, its target left alone.
    void sealReplaced()
    {
        // Licence 444 is used only in this test, so the file's contents come from its own runs
        // alone.
        const QString seal = sealOf("444");
        QCOMPARE(qamdb({"seal", "set", "--root", m_clinic.root(), "--licence", "444", picture("seal.png")}).exitCode, 0);
        QCOMPARE(qamdb({"seal", "set", "--root", m_clinic.root(), "--licence", "444", picture("other.png")}).exitCode, 0);
        // The second set overwrote the first: the seal now holds other.png's bytes.
        QCOMPARE(read(seal), read(picture("other.png")));

        const QString elsewhere = picture("elsewhere.txt");
        QVERIFY(write(elsewhere, "left alone"));
        QVERIFY(QFile::remove(seal));
        // Plants a symbolic link, at the seal's name, to a file outside the seal folder.
        QVERIFY(QFile::link(elsewhere, seal));
        QCOMPARE(qamdb({"seal", "set", "--root", m_clinic.root(), "--licence", "444", picture("seal.png")}).exitCode, 0);
        QVERIFY(!QFileInfo(seal).isSymLink());
        QCOMPARE(read(seal), read(picture("seal.png")));
        // The link was replaced, not written through: its old target keeps its text.
        QCOMPARE(read(elsewhere), QByteArray("left alone"));
        // The replacement has the same 0640 mode as any freshly stored seal.
        QCOMPARE(modeOf(seal), 0640);
        // No half-written file is left beside it.
        QCOMPARE(QDir(QFileInfo(seal).path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".seal-")),
                 QStringList{});
    }

    void sealRemoved()
    {
        const QString seal = sealOf("555");
        QCOMPARE(qamdb({"seal", "set", "--root", m_clinic.root(), "--licence", "555", picture("seal.png")}).exitCode, 0);
        QVERIFY(QFileInfo::exists(seal));
        // Removal takes the licence as written on the form; only its digits, 555, pick the file.
        const Run removed = qamdb({"seal", "remove", "--root", m_clinic.root(), "--licence", "제555호"});
        QCOMPARE(removed.exitCode, 0);
        // The output names the path of the removed file.
        QVERIFY2(removed.output.contains(seal), qPrintable(removed.output));
        QVERIFY(!QFileInfo::exists(seal));
        // Removing a seal that is already gone exits 1 with a message rather than succeeding
        // silently.
        const Run again = qamdb({"seal", "remove", "--root", m_clinic.root(), "--licence", "555"});
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.output.contains(QStringLiteral("도장이 없습니다")), qPrintable(again.output));
        // The clinic's doctor's seal is what the prints look for; without it, nothing.
        QCOMPARE(qamdb({"seal", "set", "--root", m_clinic.root(), picture("seal.png")}).exitCode, 0);
        // ClinicDoctorSeal gives the seal path for the clinic licence's digits while that file
        // exists, and an empty string once it is removed.
        QCOMPARE(SealImages::ClinicDoctorSeal(), sealOf("54321"));
        QCOMPARE(qamdb({"seal", "remove", "--root", m_clinic.root()}).exitCode, 0);
        QCOMPARE(SealImages::ClinicDoctorSeal(), QString());
    }

    void wrongCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("set without a file") << QStringList{"seal", "set", "--licence", "1"};
        // Each of these rows is a usage error: exit code 2 and usage text showing the seal set
        // form.
        QTest::newRow("remove with a file") << QStringList{"seal", "remove", "--licence", "1", "x.png"};
        QTest::newRow("unknown verb") << QStringList{"seal", "show", "--licence", "1"};
    }
    void wrongCommandLines()
    {
        QFETCH(QStringList, arguments);
        // --root is appended last, so each command line is complete apart from what its row names.
        const Run run = qamdb(arguments + QStringList{"--root", m_clinic.root()});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.output.contains(QStringLiteral("qamdb seal set")), qPrintable(run.output));
    }
};

QTEST_MAIN(TestSealImages)
#include "tst_sealimages.moc"
