// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Device.h"
#include "SharedPtr.h"

#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>

class ActionButton;
class QTextEdit;

// Shows the memory images of two radios side by side as hex dumps, bytes that
// differ in red, and writes both sides and a comparison page into the log
// folder. Owned by the page or dialog that shows it; the radios are shared.
class EEPromViewer : public QFrame
{
    Q_OBJECT

public:
    using DevicePtr = sharedptr::SharedPtr<Device>;
    // A run of differing bytes: start index and length, within one 16-byte row.
    using Run = QPair<qint32, qint32>;

    explicit EEPromViewer(QWidget *parent = nullptr);
    ~EEPromViewer() override = default;

    void SetLeftDevice(DevicePtr device);
    void SetRightDevice(DevicePtr device);
    void ShowLeftView(bool show);
    void ShowRightView(bool show);

    const QList<Run> &Differences() const { return m_differences; }

private:
    void CreateForm();
    void Compare();
    // Compares the two sides, shows each side present and writes the comparison page.
    void Redraw();
    // The side's dump as an HTML table with the differing runs in red; also
    // written to the side's file in the log folder.
    QString Highlight(const QString &dump, bool left) const;
    void WriteComparison(const QString &leftHtml, const QString &rightHtml) const;

    QTextEdit *m_leftView = nullptr;
    QTextEdit *m_rightView = nullptr;
    ActionButton *m_dummy = nullptr;
    DevicePtr m_left;
    DevicePtr m_right;
    QList<Run> m_differences;
};
