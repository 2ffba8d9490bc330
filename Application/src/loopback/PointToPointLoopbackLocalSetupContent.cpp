// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/PointToPointLoopbackLocalSetupContent.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include <tunewright/engine/ScanSummary.h>

// Shows the instructions for preparing the local radio and, when the user goes on, sets a check
// flag on the device list; the page's OnExit triggers this, and the search manager argument is
// ignored.
PointToPointLoopbackLocalSetupContent::PointToPointLoopbackLocalSetupContent(NavigationContainer &container,
                                                                             DevicesFound *found, SearchManager *,
                                                                             QWidget *parent)
    : LoopbackSetupContent(container, HtmlFile::Path("LoopbackLocalSetupContent.html"), parent), m_found(found)
{
    setObjectName(metaObject()->className());
}

// Going back leaves the flags as they are, and a null device list makes the step a no-op.
void PointToPointLoopbackLocalSetupContent::OnExit(TransitionEvent &event)
{
    // The local radio of a loopback test must not be a client.
    if (event.direction == TransitionEvent::Forward && m_found)
        m_found->CheckFlags(ScanSummary::ckClientA);
}
