// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneSteps.h"

#include "config/BaseConfigContent.h"
#include <tunewright/engine/CloneRules.h>
#include "FileSelector.h"
#include "LoggerTS.h"
#include "PanekitLog.h"
#include "MirelDevice.h"
#include <tunewright/engine/PortProblem.h>
#include "backup/ProfileComparator.h"
#include <tunewright/engine/ProfileStore.h>
#include <tunewright/engine/RadioPanel.h>
#include "SafeFile.h"
#include <tunewright/engine/SettingText.h>

#include <QFile>
#include <QFrame>

#include <sstream>

// Fills radio panel templates, freezes parameter lists for display and stores a radio's state as
// files, keeping no radio data between calls. Panels start from RadioPanel's values and get the
// part title added, whose prefix follows the role that CloneRules reports. The overload taking a
// shared pointer dereferences it only once PortProblem has accepted the port. SaveSnapshot derives
// both file names from the MAC text, so the two files of one radio share a stem.
QString CloneSteps::MacText(const std::vector<char> &mac)
{
    return QString::fromStdString(Device::MacText(mac));
}

QString CloneSteps::PartTitle(Device &device)
{
    const QString family = QString::fromStdString(device.Family());
    switch (CloneRules::RoleOf(device)) {
    case ParametersList::rolePeer:
        return family;
    case ParametersList::roleClient:
        return "Client: " + family;
    default:
        return "Server: " + family;
    }
}

QString CloneSteps::FillPanel(const QString &html, Device &device)
{
    RadioPanel::Values values = RadioPanel::Of(device);
    // Added after RadioPanel::Of, so this title wins over one already in the values. It is escaped
    // because it goes into HTML.
    values["%PARTTITLE%"] = PartTitle(device).toHtmlEscaped();
    return RadioPanel::Fill(html, values);
}

QString CloneSteps::FillPanel(const QString &html, const DevicePtr &device)
{
    if (!PortProblem::HasPort(device.get()))
        return html;
    return FillPanel(html, *device);
}

// Removes the row by exact text match, so one changed blank or line break in the template leaves
// the row in place. Call it before FillPanel, because the match includes the unfilled %ROLE%.
QString CloneSteps::WithoutRoleRow(QString html)
{
    static const QString roleRow = "<tr bgcolor=\"#B1E0F2\">\n"
                                   "<td><p class=\"property\">Role</p></td>\n"
                                   "<td><p class=\"value\">%ROLE%</p></td>\n"
                                   "<!-- The following rowspan must equal the total number of rows -->\n"
                                   "<!--<td rowspan=\"7\" bgcolor=\"#FFF\"><img "
                                   "src=\"./HTML/img/labeldiagramserver.png\"></td>-->\n"
                                   "</tr>\n";
    return html.remove(roleRow);
}

// Works on its own copy of the list; values and shown flags pass through untouched. A new
// parameter item needs a line here, or it stays editable.
ParametersList CloneSteps::ReadOnly(ParametersList list)
{
    list.baudRate.editable = false;
    list.identity.editable = false;
    list.macAddress.editable = false;
    list.systemId.editable = false;
    list.rfChannel.editable = false;
    list.parity.editable = false;
    list.role.editable = false;
    list.broadcast.editable = false;
    list.autoDestination.editable = false;
    list.destinationAddress.editable = false;
    list.spare.editable = false;
    return list;
}

ParametersList CloneSteps::AsRead(Device &device)
{
    ParametersList list = device.Export();
    list.role.value = CloneRules::RoleOf(device);
    return ReadOnly(list);
}

void CloneSteps::KeepTableRoom(QWidget &content)
{
    if (auto *table = content.findChild<QFrame *>("paramsTable"))
        table->setMinimumHeight(170);
}

bool CloneSteps::ListProfilesOf(FileSelector &selector, const QString &model)
{
    const QString folder = ProfileStore::ModelFolder(model);
    // The comparator before the folder: setting the folder lists it, so each file is read once.
    selector.SelectorComparator(new ProfileComparator(folder.isEmpty() ? QString() : model));
    // An empty model folder falls back to the users' folder, with the comparator given an empty
    // model.
    selector.FullPath(folder.isEmpty() ? ProfileStore::UsersFolder() : folder);
    return !folder.isEmpty();
}

QString CloneSteps::SaveSnapshot(const DevicePtr &device)
{
    auto *mirel = dynamic_cast<MirelDevice *>(device.get());
    if (!mirel || !PortProblem::HasPort(device.get()))
        return QString();
    // The blanks go because the text becomes a file name: "00 12 34" gives "001234Server.txt" and
    // "001234Server.prf".
    const QString mac = MacText(mirel->MacAddress()).remove(' ');
    // Beside the profile in the log folder: the working folder is the program's
    // resource folder, which an installed program may not write to.
    const QString logs = QString::fromStdString(LoggerTS::Instance().LogPath());
    const QString name = logs + "/" + mac + "Server.txt";
    TW_LOG(lcGui, logDevice, "CloneSteps: the radio's settings go to " << name.toStdString());
    std::ostringstream layout;
    layout << *mirel;
    QString error;
    // A failed text layout is only logged. The profile below alone decides what is returned.
    if (!SafeFile::Write(name, QByteArray::fromStdString(layout.str()), error))
        TW_LOG(lcGui, logError, "Error writing Peer to " << error.toStdString());
    const QString profile = logs + "/" + mac + "Server.prf";
    if (!ProfileStore::Save(*mirel, profile, error)) {
        TW_LOG(lcGui, logError, "Error writing Peer to " << error.toStdString());
        return QString();
    }
    return profile;
}
