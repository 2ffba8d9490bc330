// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QString>
#include <QTextEdit>

#include <string>

// The banner above a page's content, shown from an HTML file. An empty name or
// a missing file shows nothing. Owned by the wizard frame once installed.
class PANEKIT_EXPORT TarsenHeader : public QTextEdit
{
    Q_OBJECT
public:
    explicit TarsenHeader(const QString &htmlFile = QString(), QWidget *parent = nullptr);
    TarsenHeader(const std::string &htmlFile, QWidget *parent = nullptr);
    TarsenHeader(const char *htmlFile, QWidget *parent = nullptr);

    // Replaces the banner; false (banner unchanged) when the file cannot be read.
    bool Load(const QString &htmlFile);
    QString File() const { return m_file; }

private:
    void Setup();

    QString m_file;
};
