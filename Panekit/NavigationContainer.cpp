// SPDX-License-Identifier: GPL-3.0-or-later
#include "NavigationContainer.h"

#include "BaseWizardPage.h"

// Keeps the wizard's button state and passes changes on to the frame. Each setter stores the value
// first and then forwards it if there is a frame. The getters ask the frame when there is one,
// because its buttons can also be changed directly, and fall back to the stored fields otherwise.
// The frame pointer is set only here, so a container never switches between the two modes.
NavigationContainer::NavigationContainer(BaseWizardPage *frame) : m_frame(frame) {}

void NavigationContainer::LeftEnabled(bool state)
{
    m_leftEnabled = state;
    if (m_frame)
        m_frame->LeftEnabled(state);
}

void NavigationContainer::RightEnabled(bool state)
{
    m_rightEnabled = state;
    if (m_frame)
        m_frame->RightEnabled(state);
}

void NavigationContainer::ShowLeft()
{
    m_leftShown = true;
    if (m_frame)
        m_frame->ShowLeft(true);
}

void NavigationContainer::HideLeft()
{
    m_leftShown = false;
    if (m_frame)
        m_frame->ShowLeft(false);
}

void NavigationContainer::LeftHide()
{
    // Goes through HideLeft() so that the two spellings cannot drift apart.
    HideLeft();
}

void NavigationContainer::ShowRight()
{
    m_rightShown = true;
    if (m_frame)
        m_frame->ShowRight(true);
}

void NavigationContainer::HideRight()
{
    m_rightShown = false;
    if (m_frame)
        m_frame->ShowRight(false);
}

void NavigationContainer::LeftLabel(const std::string &label)
{
    // Converted once; the frame and the stored copy get the same QString.
    m_leftText = QString::fromStdString(label);
    if (m_frame)
        m_frame->LeftLabel(m_leftText);
}

void NavigationContainer::RightLabel(const std::string &label)
{
    m_rightText = QString::fromStdString(label);
    if (m_frame)
        m_frame->RightLabel(m_rightText);
}

void NavigationContainer::EnableHome(bool state)
{
    m_homeEnabled = state;
    if (m_frame)
        m_frame->EnableHome(state);
}

bool NavigationContainer::IsLeftEnabled() const
{
    // With a frame the stored flag is ignored, as it misses changes made on the frame itself.
    return m_frame ? m_frame->IsLeftEnabled() : m_leftEnabled;
}

bool NavigationContainer::IsRightEnabled() const
{
    return m_frame ? m_frame->IsRightEnabled() : m_rightEnabled;
}

bool NavigationContainer::IsLeftShown() const
{
    return m_frame ? m_frame->IsLeftShown() : m_leftShown;
}

bool NavigationContainer::IsRightShown() const
{
    return m_frame ? m_frame->IsRightShown() : m_rightShown;
}

bool NavigationContainer::IsHomeEnabled() const
{
    return m_frame ? m_frame->HomeEnabled() : m_homeEnabled;
}

QString NavigationContainer::LeftText() const
{
    return m_frame ? m_frame->LeftText() : m_leftText;
}

QString NavigationContainer::RightText() const
{
    return m_frame ? m_frame->RightText() : m_rightText;
}
