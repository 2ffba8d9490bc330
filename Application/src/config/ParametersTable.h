// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ParametersList.h"

#include <QFrame>
#include <QSerialPort>
#include <QString>

#include <cstddef>
#include <string>

class HelpTextEdit;
class InformationComboBox;
class InformationLabel;
class QGridLayout;
class QTableWidget;
class QWidget;

// Two-column table of one radio's parameters: a caption and a value per row,
// selectors for the items flagged editable, rows only for the items flagged
// shown, and a help pane beside it. Owned by the page or dialog that shows it;
// it keeps its own copy of the list.
class ParametersTable : public QFrame
{
    Q_OBJECT

public:
    // The baud selector's first entry: no rate chosen yet.
    static const char *const selectBaudText;

    explicit ParametersTable(QWidget *parent = nullptr);
    ParametersTable(ParametersList list, QWidget *parent = nullptr);
    ~ParametersTable() override = default;

    // Reads the widgets back into the table's copy and returns a copy of it.
    ParametersList Parameters();
    // Shows `list` in the existing widgets and keeps it as the table's copy.
    void SetParameters(const ParametersList &list);
    void SetHelpMode(bool on);
    bool HelpMode() const { return m_helpMode; }

signals:
    void BaudChanged(std::string rate);
    void SystemIdChanged(size_t);
    void ChannelIdChanged(size_t);
    void ParityChanged(bool state);
    void ModeChanged(bool state);
    void BroadcastChanged(bool state);
    void AutoDestChanged(bool state);
    void FlowChanged(QSerialPort::FlowControl);

public slots:
    void ParameterChanged(int);

private:
    // One parameter row: its caption and either a text label or a selector.
    struct Row
    {
        InformationLabel *caption = nullptr;
        InformationLabel *label = nullptr;
        InformationComboBox *selector = nullptr;
        bool placed = false;

        QWidget *Value() const;
        bool HasSelector() const { return selector && placed; }
    };
    enum RowId : int { rowPartNumber, rowMac, rowRole, rowBaud, rowSystemId, rowChannel, rowParity, rowFlow, rowTotal };

    void CreateForm();
    void ApplyStyle();
    void CreateRows();
    void LayOutRows();
    // The table's least width: its caption column and the widest value as it reads now.
    void FitValues();
    InformationLabel *MakeCaption(const char *name, const QString &text);
    InformationLabel *MakeLabel(const char *name, const QString &text);
    InformationComboBox *MakeSelector(const char *name);
    bool SignalConnected(const QMetaMethod &signal) const;

    QTableWidget *m_table = nullptr;
    HelpTextEdit *m_help = nullptr;
    QGridLayout *m_layout = nullptr;
    ParametersList m_parameters;
    bool m_helpMode = false;
    Row m_rows[rowTotal];
};
