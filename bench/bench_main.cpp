/*
 * Creates the Qt core application, then runs the large-clinic benchmarks.
 */
#include "LargeClinic.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runOnLargeClinic(argc, argv);
}
