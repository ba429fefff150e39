// The command-line help of the program and its tools reads Korean; only the option names, the value
// placeholders and proper names stay as they are typed.
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
// The Latin words of a help text that are not option names or among the expected names; the program's path in
// the usage line does not count.
QStringList unexpectedLatinWords(const QString &help, const QString &program, const QStringList &names)
{
    // The program's path is removed so that the Latin letters in it are not counted.
    QString text = help;
    text.remove(program);
    // Strips option names such as "--print-to" or "-v" before words are looked for, so that they
    // and their hyphenated parts are never reported.
    text.remove(QRegularExpression(QStringLiteral("--?[A-Za-z][A-Za-z-]*"))); // option names
    const QSet<QString> allowed(names.begin(), names.end());
    QStringList found;
    // A word starts with a letter, ends with a letter or digit and may hold dots and underscores,
    // so "LAYOUT.ss2" is one word; single Latin letters never match.
    auto words = QRegularExpression(QStringLiteral("[A-Za-z][A-Za-z0-9_.]*[A-Za-z0-9]")).globalMatch(text);
    while (words.hasNext()) {
        const QString word = words.next().captured();
        // Each unexpected word is reported once, in the order it first appears.
        if (!allowed.contains(word) && !found.contains(word))
            found << word;
    }
    return found;
}
} // namespace

class TestHelpTexts : public QObject {
    Q_OBJECT

private slots:
    void helpReadsKorean_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("options");     // kept as they are typed
        QTest::addColumn<QString>("description");     // the program's own line
        QTest::addColumn<QStringList>("names");       // Latin words that belong there
        // Each row runs one program: its option names must appear, its description line must
        // appear word for word, and the names list holds every other Latin word its help may
        // contain.
        QTest::newRow("qamchart") << QStringLiteral(QAMCHART)
                                  << QStringList{"--root", "--demo", "--print-to", "--quit-when-shown", "--chart",
                                                 "--help", "--version"}
                                  << QStringLiteral("QamChart: 의원의 진단서와 증명서를 발급합니다.")
                                  << QStringList{"QamChart", "DIR", "QAM_ROOT", "qam", "PDF", "CHART"};
        QTest::newRow("qamdb") << QStringLiteral(QAMDB)
                               << QStringList{"--root", "--server", "--switch", "--to", "--verify", "--scheduled",
                                              "--from", "--admin", "--key", "--csv", "--cp949", "--licence", "--help", "--version"}
                               << QStringLiteral("진료실의 데이타베이스나 발급한 증명서의 보관 사본을 점검하거나, "
                                                 "데이타베이스를 PostgreSQL 서버로 옮깁니다.")
                               << QStringList{"DIR", "CONNECTION", "PostgreSQL", "libpq", "check", "copy",
                                              "archive", "verify", "backup", "restore", "FILE", "setup", "list",
                                              "get", "set", "CODE", "VALUE", "key", "init", "export", "TEXT",
                                              "PUBLIC", "history", "protect", "ledger", "CSV", "UTF", "BOM", "CP949",
                                              "seal", "remove", "N"};
        QTest::newRow("qamdemo") << QStringLiteral(QAMDEMO) << QStringList{"--large", "--help", "--version"}
                                 << QStringLiteral("새 폴더에 데모 진료실을 만듭니다.") << QStringList{};
        QTest::newRow("qamsheet") << QStringLiteral(QAMSHEET) << QStringList{"--addresses", "--help", "--version"}
                                  << QStringLiteral("양식 파일(.ss2)을 PDF로 그려 출력 양식을 눈으로 확인합니다.")
                                  << QStringList{"render", "LAYOUT.ss2", "OUT.pdf", "ss2", "PDF"};
    }
    void helpReadsKorean()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, options);
        QFETCH(QString, description);
        QFETCH(QStringList, names);
        QProcess process;
        // The help must come out within 30 seconds, exit normally with code 0 and be read from
        // standard output as UTF-8.
        process.start(program, {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        // On failure the whole help text is printed, so the missing part can be seen.
        QVERIFY2(help.contains(description), qPrintable(help));
        for (const QString &option : options)
            QVERIFY2(help.contains(option), qPrintable(option + QStringLiteral(" is missing from:\n") + help));
        // "Qt" is Qt's own name in its translated "--help-all" line.
        const QStringList english = unexpectedLatinWords(help, program, names + QStringList{"Qt"});
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u' ') + QStringLiteral(" in:\n") + help));
    }

    // --version (and -v) prints the program's name and the project's version, and nothing else; it needs no
    // display, so it is run without one.
    void versionNamesTheProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("name");
        // Each of the four programs is paired with its expected name and run with both "--version"
        // and "-v", giving eight rows named like "qamdb -v".
        const QList<std::pair<QString, QString>> programs{{QStringLiteral(QAMCHART), QStringLiteral("qamchart")},
                                                          {QStringLiteral(QAMDB), QStringLiteral("qamdb")},
                                                          {QStringLiteral(QAMDEMO), QStringLiteral("qamdemo")},
                                                          {QStringLiteral(QAMSHEET), QStringLiteral("qamsheet")}};
        for (const auto &[program, name] : programs) {
            for (const QString &option : {QStringLiteral("--version"), QStringLiteral("-v")})
                QTest::addRow("%s %s", qPrintable(name), qPrintable(option)) << program << option << name;
        }
    }
    void versionNamesTheProgram()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        QFETCH(QString, name);
        QProcess process;
        // The display variables are removed from a copy of this process's environment, so the
        // program starts with no display to connect to.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *display : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(display));
        process.setProcessEnvironment(environment);
        process.start(program, {option});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // The output must be exactly the name, a space, the version and a newline.
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 name + u' ' + QStringLiteral(QAM_VERSION) + u'\n');
    }
};

// No GUI application is made, because the tests only start other programs.
QTEST_GUILESS_MAIN(TestHelpTexts)
#include "tst_helptexts.moc"
