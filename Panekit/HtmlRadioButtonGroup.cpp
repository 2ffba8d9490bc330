// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlRadioButtonGroup.h"

#include "HtmlActionButton.h"

// Listens to the Activated signal of its member buttons and, when one fires, deactivates the other
// members that still exist. Members are held through guarded pointers, so a button destroyed
// elsewhere turns null in the list and is skipped when the list is walked.
HtmlRadioButtonGroup::HtmlRadioButtonGroup(QObject *parent) : QObject(parent) {}

void HtmlRadioButtonGroup::AddButton(HtmlActionButton *button)
{
    if (!button)
        return;
    for (const auto &member : m_buttons)
        if (member == button)
            return;
    m_buttons.append(QPointer<HtmlActionButton>(button));
    connect(button, &HtmlActionButton::Activated, this, &HtmlRadioButtonGroup::OnMemberActivated, Qt::UniqueConnection);
}

void HtmlRadioButtonGroup::RemoveButton(HtmlActionButton *button)
{
    // Runs from the end so that removing an entry does not shift those still to be visited.
    for (int i = m_buttons.size() - 1; i >= 0; --i) {
        if (m_buttons[i] == button) {
            disconnect(button, &HtmlActionButton::Activated, this, &HtmlRadioButtonGroup::OnMemberActivated);
            m_buttons.removeAt(i);
        }
    }
}

QList<HtmlActionButton *> HtmlRadioButtonGroup::Buttons() const
{
    QList<HtmlActionButton *> result;
    for (const auto &member : m_buttons)
        if (member)
            result.append(member.data());
    return result;
}

HtmlActionButton *HtmlRadioButtonGroup::ActivatedButton() const
{
    for (const auto &member : m_buttons)
        if (member && member->IsActivated())
            return member.data();
    return nullptr;
}

void HtmlRadioButtonGroup::DeactivateAll()
{
    for (const auto &member : m_buttons)
        if (member)
            member->Deactivate();
}

void HtmlRadioButtonGroup::OnMemberActivated()
{
    // sender() is only set while a signal is being delivered; on a direct call it would be null
    // and no member would be spared.
    auto *source = qobject_cast<HtmlActionButton *>(sender());
    // Copy: a Deactivated() receiver may change the group.
    const auto members = m_buttons;
    for (const auto &member : members)
        if (member && member != source)
            member->Deactivate();
}
