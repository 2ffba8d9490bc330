// SPDX-License-Identifier: GPL-3.0-or-later
#include "TarsenHeader.h"

#include "FittedText.h"

#include <QFile>

namespace {
constexpr qint64 maxHeaderBytes = 1024 * 1024;
constexpr int bannerHeight = 64;
} // namespace

TarsenHeader::TarsenHeader(const QString &htmlFile, QWidget *parent) : QTextEdit(parent)
{
    Setup();
    Load(htmlFile);
}

TarsenHeader::TarsenHeader(const std::string &htmlFile, QWidget *parent)
    : TarsenHeader(QString::fromStdString(htmlFile), parent)
{}

TarsenHeader::TarsenHeader(const char *htmlFile, QWidget *parent) : TarsenHeader(QString::fromUtf8(htmlFile), parent) {}

void TarsenHeader::Setup()
{
    setObjectName("header");
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Nothing loaded yet: take no room, so pages without a banner start at the top.
    setFixedHeight(0);
    document()->setDocumentMargin(0);
}

bool TarsenHeader::Load(const QString &htmlFile)
{
    m_file = htmlFile;
    QFile file(htmlFile);
    if (htmlFile.isEmpty() || !file.exists() || file.size() > maxHeaderBytes || !file.open(QIODevice::ReadOnly))
        return false;
    setHtml(QString::fromUtf8(file.readAll()));
    // The usual banner height until a layout gives the banner its width; from then on as
    // tall as its text, which a larger font makes taller.
    if (!findChild<FittedText *>(QString(), Qt::FindDirectChildrenOnly)) {
        setFixedHeight(bannerHeight);
        FittedText::Apply(this);
    }
    return true;
}
