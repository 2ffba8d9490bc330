// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/HtmlFile.h"

#include <QFile>
#include <QTextStream>

// Turns page text names into paths, such as "EndDevice.html" into "./html/EndDevice.html", and
// reads such files as UTF-8.
const char *const HtmlFile::folder = "./html";

QString HtmlFile::Path(const QString &name)
{
    return QLatin1String(folder) + QLatin1Char('/') + name;
}

QString HtmlFile::Read(const QString &path)
{
    QString text;
    // The result is dropped: a failed read leaves the text as it was built, empty.
    Read(path, text);
    return text;
}

bool HtmlFile::Read(const QString &path, QString &text)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    text = stream.readAll();
    return true;
}
