#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qam {

// Qt's own texts (the printer dialog, standard buttons, the context menus of text fields, the command-line help's
// "-h, --help" and headings) in Korean, from the
// translations Debian ships with Qt (package qt6-translations-l10n). The clinic reads Korean whatever the
// machine's language. Returns the installed translator (owned by the application), or null when the file is
// missing and Qt's texts stay English.
inline QTranslator *installQtKorean(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    app.installTranslator(translator);
    return translator;
}

} // namespace qam
