// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/BaseConfigContent.h"

#include <QString>

// What distinguishes the eight radio pages of the network set-ups: their texts,
// whether the radio is the network's first (it chooses the settings) or a further
// one (it copies them from the first), the role and addressing written into it,
// and what leaving the page forward records. A constant table entry.
struct NetworkRadio
{
    QString title;
    QString information;
    QString dialogText;
    bool first; // the network's first radio: the user picks the baud rate
    int role;   // ParametersList::Role written into the radio
    // The network type (a NetworkPlan type); NetworkRules says how it addresses `role`
    // (broadcast, auto destination, whether the first radio's MAC is the destination).
    const QString *networkType;
    bool closePort; // leaving forward closes the radio's port
    int checkFlags; // ScanSummary::tagCheckFlags for the next scan
    bool hideBackAfterWrite;
};

// Base of the network set-up radio pages: builds the parameters of a first or a
// further radio, puts the radio's query into configuration while the page is
// current, and on leaving keeps a copy of the radio and records it in the
// found-devices set. Owned by the wizard frame.
class NetworkConfigContent : public BaseConfigContent
{
    Q_OBJECT

public:
    NetworkConfigContent(NavigationContainer &container, DevicesFound *set, SearchManager *manager,
                         const NetworkRadio &radio, bool selectorFlag, QWidget *parent = nullptr);

    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    // The parameters a radio gets on these pages; `source` is the network's first radio
    // (ignored for a first radio).
    static ParametersList BuildParameters(const NetworkRadio &radio, Device &device, const Device *source);

    static const char *const noSourceText;

protected:
    void AfterWrite() override;

private:
    const NetworkRadio &m_radio;
};
