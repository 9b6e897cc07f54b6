/*
 * Hands the arguments after the program name to the command runner and returns its result as the
 * exit code.
 */
#include <QCoreApplication>

#include "Qz7Command.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return qz7::cli::run(app.arguments().mid(1));
}
