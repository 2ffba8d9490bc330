// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransportTestSupport.h"

#include "Connection.h"

#include <QAction>
#include <QSignalSpy>

namespace {

// Checks that Connect and Disconnect emit toggled and ConnectionChanged only when they ask for the
// opposite of the action's checked state, and that neither call changes that state itself.
TEST(Connection, AnnouncesWithoutChangingTheCheckedState)
{
    Connection connection;
    QAction *action = connection.Action();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Connection");
    EXPECT_TRUE(action->isCheckable());
    EXPECT_FALSE(action->isChecked());

    QSignalSpy toggled(action, &QAction::toggled);
    QSignalSpy changed(&connection, &Connection::ConnectionChanged);

    connection.Disconnect(); // unchecked: nothing to announce
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    connection.Connect();
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    // The signals carried true, yet the action stays unchecked until something else sets it.
    EXPECT_FALSE(action->isChecked());

    action->setChecked(true); // as a user's click would
    // setChecked emits toggled on its own, so the spies are emptied to count only the calls that
    // follow.
    toggled.clear();
    changed.clear();
    connection.Connect(); // checked: nothing to announce
    EXPECT_EQ(changed.count(), 0);
    connection.Disconnect();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(0).toBool());
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_FALSE(toggled.at(0).at(0).toBool());
    EXPECT_TRUE(action->isChecked());
}

} // namespace

TRANSPORT_TEST_MAIN()
