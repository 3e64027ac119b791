// Writes the manual page coravel.1 from the program's own usage text: its
// first paragraph is the synopsis, the rest the description as it stands.
#include "app/CommandLine.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// A line as roff shows it literally: backslashes and minus signs escaped, a
// leading dot or apostrophe kept from being read as a request.
QString literal(QString line)
{
    line.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    line.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
        line.prepend(QStringLiteral("\\&"));
    return line;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.1\n", argv[0]);
        return 2;
    }
    const QStringList paragraphs = CommandLine::usage().trimmed().split(QStringLiteral("\n\n"));
    if (paragraphs.size() < 2 || !paragraphs[0].startsWith(QLatin1String("Usage: "))) {
        std::fprintf(stderr, "%s: the usage text does not begin with its synopsis\n", argv[0]);
        return 1;
    }
    // "The desktop client of ...: live view ..." names the program.
    QString summary = paragraphs[1].section(QLatin1Char(':'), 0, 0).simplified();
    summary[0] = summary[0].toLower();

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], qPrintable(file.errorString()));
        return 1;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << ".TH CORAVEL 1 \"\" \"" << literal(CommandLine::version()) << "\" \"User Commands\"\n"
        << ".SH NAME\ncoravel \\- " << literal(summary) << "\n"
        << ".SH SYNOPSIS\n.nf\n";
    for (QString line : paragraphs[0].split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("Usage: ")))
            line = line.mid(7);
        out << "\\fB" << literal(line.section(QLatin1Char(' '), 0, 0)) << "\\fR "
            << literal(line.section(QLatin1Char(' '), 1)) << '\n';
    }
    out << ".fi\n.SH DESCRIPTION\n";
    for (int i = 1; i < paragraphs.size(); ++i) {
        out << (i > 1 ? ".PP\n" : "") << ".nf\n";
        for (const QString& line : paragraphs[i].split(QLatin1Char('\n')))
            out << literal(line) << '\n';
        out << ".fi\n";
    }
    out.flush();
    return out.status() == QTextStream::Ok && file.error() == QFile::NoError ? 0 : 1;
}
