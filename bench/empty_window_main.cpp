// The yardstick for start-up: an empty Qt Widgets window that quits as soon as it is shown. With --text it
// shows one line of text, so the first text layout (font matching and fallbacks) is in the figure too.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1016, 158);
    if (QApplication::arguments().contains(QStringLiteral("--text")))
        (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("QamDiagnose Loading...")));
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    window.show();
    return app.exec();
}
