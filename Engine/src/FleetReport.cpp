// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/FleetReport.h>

#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/RadioSettings.h>
#include <tunewright/engine/SettingText.h>

#include <QHash>

namespace {

// Builds an acceptance report for one radio network out of ledger events and renders it as an HTML
// page. Read gathers the first plan event, then walks the provision events from oldest to newest
// so that each slot ends with its latest state, and last fetches the loopback tests of the radio
// in each slot. Html only formats what Read stored and asks the ledger nothing. Text from the
// ledger passes through Esc or Cell before it enters the page, and settings that count as secret
// are left out when the events are read.
const QString opPlan = QStringLiteral("plan");
const QString opProvision = QStringLiteral("provision");

// Markup characters as entities; control characters (which no page shows and which a
// terminal reading the HTML would obey) as \xNN.
QString Esc(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // 0x7F is DEL and 0x80 to 0x9F are the C1 controls. An escape character, 0x1B, comes out
        // as \x1b, and tabs and line breaks are spelled out the same way.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            shown += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    // Escaped last: the \xNN forms hold no markup characters, so this step leaves them as they
    // are.
    return shown.toHtmlEscaped();
}

// What is known, or a dash: an empty cell reads as a forgotten one.
QString Cell(const QString &text)
{
    // The result is finished HTML, so it must not go through Esc again, which would show the
    // entity's letters instead of the dash.
    return text.isEmpty() ? QStringLiteral("&mdash;") : Esc(text);
}

// An invalid time gives an empty string, which Cell then shows as a dash.
QString TimeText(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'")) : QString();
}

QString NetworkOf(const LedgerEvent &e)
{
    return e.details.value(QStringLiteral("network")).toString();
}

// An event without a slot may carry its place under label instead; with neither, the result is
// empty and Read skips the event.
QString SlotOf(const LedgerEvent &e)
{
    const QString slot = e.details.value(QStringLiteral("slot")).toString();
    return slot.isEmpty() ? e.details.value(QStringLiteral("label")).toString() : slot;
}

// Only the start counts: an outcome such as "Verified after retry" passes, "not verified" does
// not.
bool IsVerified(const QString &outcome)
{
    return outcome.startsWith(QLatin1String("verified"), Qt::CaseInsensitive);
}

// Written settings as the ledger holds them, without the key: a report is handed to customers.
QVariantMap Written(const LedgerEvent &e)
{
    QVariantMap out;
    const QVariantMap all = e.details.value(QStringLiteral("written")).toMap();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (!RadioSettings::IsSecret(it.key()))
            out.insert(it.key(), it.value());
    }
    return out;
}

// Case and surrounding blanks do not matter, so " TRUE" and "1" both give the text for on.
// Anything unknown comes back unchanged rather than being guessed at.
QString OnOff(const QVariant &value)
{
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("on") || text == QLatin1String("true") || text == QLatin1String("1"))
        return SettingText::Switch(true);
    if (text == QLatin1String("off") || text == QLatin1String("false") || text == QLatin1String("0"))
        return SettingText::Switch(false);
    return value.toString();
}

// A setting's name as people read it: "system_id" is "System ID", "baud_rate" "Baud rate".
QString SettingName(const QString &name)
{
    QStringList words = name.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString &w : words) {
        if (w == QLatin1String("id"))
            w = QStringLiteral("ID");
    }
    QString text = words.join(QLatin1Char(' '));
    // Indexing the first character needs a non-empty string; a name made only of underscores
    // leaves none.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// A setting's value as people read it: switches as "Enabled"/"Disabled", roles capitalised.
QString SettingValue(const QString &name, const QVariant &value)
{
    const QString text = value.toString();
    // Only the literal words are passed to OnOff. It also reads "1" and "0" as switches, which
    // would turn a channel number of 1 into a switch text.
    if (text == QLatin1String("on") || text == QLatin1String("off"))
        return OnOff(value);
    if (name == QLatin1String("role"))
        return FleetReport::Words(text);
    return text;
}

// A series with a verdict PASS, 49 passes in 50 runs and a percentage of 98 reads "PASS: 49 of 50
// runs came back (98.0 %)". An event without a verdict falls back to its outcome, and one without
// runs gets no counts.
QString LoopbackText(const LedgerEvent &e)
{
    const QVariantMap &d = e.details;
    QString text = d.value(QStringLiteral("verdict"), e.outcome).toString();
    if (d.contains(QStringLiteral("runs"))) {
        text += QStringLiteral(": %1 of %2 runs came back (%3 %)")
                    .arg(d.value(QStringLiteral("passes")).toInt())
                    .arg(d.value(QStringLiteral("runs")).toInt())
                    .arg(d.value(QStringLiteral("percentage")).toDouble(), 0, 'f', 1);
    }
    // Why a series broke off is part of its outcome.
    if (e.outcome.startsWith(QLatin1String("FAIL: ")))
        text += QStringLiteral(" (%1)").arg(e.outcome.mid(6));
    return text;
}

} // namespace

FleetReport FleetReport::Read(Ledger &ledger, const QString &network, const QList<PlannedSlot> &planned)
{
    FleetReport report;
    report.m_network = network;

    Ledger::Filter plans;
    plans.operation = opPlan;
    // Find returns events by time, oldest first, so leaving the loop at the first match takes the
    // earliest plan.
    for (const LedgerEvent &e : ledger.Find(plans)) {
        // The first use of the network fixed its facts (a random system ID is drawn then).
        if (NetworkOf(e) == network) {
            report.m_plan = e;
            break;
        }
    }

    Ledger::Filter provisions;
    provisions.operation = opProvision;
    QList<LedgerEvent> events;
    for (const LedgerEvent &e : ledger.Find(provisions)) {
        if (NetworkOf(e) == network)
            events << e;
    }
    // Asked only now, because the queries above can set it.
    report.m_problem = ledger.Problem();

    // Maps a label to a position in m_slots. Positions stay valid while the list grows; pointers
    // to its elements might not.
    QHash<QString, int> index;
    for (const PlannedSlot &p : planned) {
        Slot s;
        s.label = p.label;
        s.role = p.role;
        index.insert(p.label, report.m_slots.size());
        report.m_slots << s;
    }
    // Events come oldest first: the last one of a slot is its state now.
    for (const LedgerEvent &e : events) {
        const QString label = SlotOf(e);
        if (label.isEmpty())
            continue;
        auto found = index.find(label);
        if (found == index.end()) {
            // A slot the plan no longer has is still part of what was done, unless a plan
            // was given: then the report is the plan's.
            if (!planned.isEmpty())
                continue;
            Slot s;
            s.label = label;
            found = index.insert(label, report.m_slots.size());
            report.m_slots << s;
        }
        // Taken after any append above, which could move the slots and leave an earlier reference
        // dangling.
        Slot &s = report.m_slots[found.value()];
        if (s.role.isEmpty())
            s.role = e.details.value(QStringLiteral("role")).toString();
        // A later radio in the slot (the first one was pulled, say) brings its own settings.
        if (s.event && s.event->mac != e.mac)
            s.written.clear();
        // An event that wrote nothing leaves the settings of the same radio's earlier event in
        // place, so a failed retry does not blank what was written before.
        const QVariantMap written = Written(e);
        if (!written.isEmpty())
            s.written = written;
        // Stored last, since the MAC comparison above needs the previous event.
        s.event = e;
    }

    for (Slot &s : report.m_slots) {
        if (!s.event)
            continue;
        const QString outcome = s.event->outcome;
        // Any outcome that is neither verified nor in progress counts as failed, an empty one
        // included.
        if (IsVerified(outcome))
            s.state = SlotState::Verified;
        else if (outcome == QLatin1String(Ledger::inProgress))
            s.state = SlotState::InProgress;
        else
            s.state = SlotState::Failed;
        // Without a MAC address the filter below would not restrict by radio at all, and the slot
        // would collect the loopback tests of every radio.
        if (s.event->mac.isEmpty())
            continue;
        // Tests of the radio since it first entered this slot; older ones were of another life.
        QDateTime since = s.event->time;
        // Moves the start back to the radio's first event in this slot: provisioned at 10:00 and
        // again at 12:00, it keeps a loopback test made at 11:00.
        for (const LedgerEvent &e : events) {
            if (SlotOf(e) == s.label && e.mac == s.event->mac && e.time < since)
                since = e.time;
        }
        Ledger::Filter loopbacks;
        loopbacks.operation = QString::fromLatin1(Ledger::opLoopback);
        loopbacks.mac = s.event->mac;
        loopbacks.since = since;
        s.loopbacks = ledger.Find(loopbacks);
    }
    return report;
}

QList<FleetReport::PlannedSlot> FleetReport::Planned(const NetworkPlan &plan)
{
    QList<PlannedSlot> planned;
    for (const NetworkPlan::Slot &slot : plan.Slots())
        planned << PlannedSlot{slot.label, slot.role};
    return planned;
}

QVariantMap FleetReport::Facts() const
{
    return m_plan ? m_plan->details : QVariantMap();
}

int FleetReport::Count(SlotState state) const
{
    int n = 0;
    for (const Slot &s : m_slots)
        n += s.state == state ? 1 : 0;
    return n;
}

QString FleetReport::Title() const
{
    return QStringLiteral("Acceptance report: %1").arg(m_network);
}

QString FleetReport::StateText(SlotState state)
{
    switch (state) {
    case SlotState::Missing:
        return QStringLiteral("Not provisioned");
    case SlotState::InProgress:
        return QStringLiteral("Not finished");
    case SlotState::Verified:
        return QStringLiteral("Verified");
    case SlotState::Failed:
        return QStringLiteral("Failed");
    }
    return QString();
}

QString FleetReport::Words(const QString &planWord)
{
    QString text = planWord.trimmed();
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Colours and widths are given both in the style sheet and as table attributes, so they must be
// changed in both places. Nothing is loaded from outside the page.
QString FleetReport::Html() const
{
    const QVariantMap facts = Facts();
    auto fact = [&facts](const char *name) { return facts.value(QLatin1String(name)).toString(); };

    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n")
             .arg(Esc(Title()));
    h += QStringLiteral(
        "<style>\n"
        "body { font-family: 'DejaVu Sans', 'Helvetica', sans-serif; color: #25323F; font-size: 9pt; }\n"
        "h1 { font-size: 15pt; color: #17324D; margin-bottom: 4px; }\n"
        "table.slots { border-collapse: collapse; width: 100%; }\n"
        "table.slots th { background-color: #DDE4EA; text-align: left; }\n"
        "table.slots td, table.slots th { border: 1px solid #8C99A6; padding: 3px; vertical-align: top; }\n"
        "tr.failed td { background-color: #FBE0DE; }\n"
        "tr.missing td { background-color: #FFF2CC; }\n"
        "span.bad { color: #A4161A; font-weight: bold; }\n"
        "span.ok { color: #1B6B2F; font-weight: bold; }\n"
        ".digest { font-family: 'DejaVu Sans Mono', monospace; font-size: 7pt; }\n"
        "</style>\n</head>\n<body>\n");
    h += QStringLiteral("<h1>%1</h1>\n").arg(Esc(Title()));

    const int total = m_slots.size();
    const int verified = Count(SlotState::Verified);
    const int failed = Count(SlotState::Failed);
    // Slots not begun and slots not finished are counted together. Ten slots with 7 verified, 1
    // failed, 1 missing and 1 in progress give "7 of 10 verified, 1 failed, 2 not provisioned".
    const int open = Count(SlotState::Missing) + Count(SlotState::InProgress);
    h += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">\n");
    // Inserts both strings as they are, so callers pass finished HTML. The two-argument arg()
    // fills both places in one pass, and a %1 inside a value is not taken for a place marker.
    auto row = [&h](const QString &name, const QString &value) {
        h += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>\n").arg(name, value);
    };
    row(QStringLiteral("Network"), Cell(m_network));
    row(QStringLiteral("Type"), Cell(Words(fact("type"))));
    row(QStringLiteral("System ID"), Cell(fact("system_id")));
    row(QStringLiteral("Channel"), Cell(fact("channel")));
    row(QStringLiteral("Equipment baud rate"), Cell(fact("equipment_baud")));
    row(QStringLiteral("Parity"),
        Cell(facts.contains(QStringLiteral("parity")) ? OnOff(facts.value(QStringLiteral("parity"))) : QString()));
    QString count = QStringLiteral("%1 of %2 verified").arg(verified).arg(total);
    if (failed > 0)
        count += QStringLiteral(", <span class=\"bad\">%1 failed</span>").arg(failed);
    if (open > 0)
        count += QStringLiteral(", <span class=\"bad\">%1 not provisioned</span>").arg(open);
    row(QStringLiteral("Radios"), count);
    row(QStringLiteral("Report made"), Esc(TimeText(QDateTime::currentDateTimeUtc())));
    h += QStringLiteral("</table>\n");
    if (!Known())
        h += QStringLiteral("<p><span class=\"bad\">The ledger holds no plan of this network.</span></p>\n");
    if (!m_problem.isEmpty())
        h += QStringLiteral("<p><span class=\"bad\">%1</span></p>\n").arg(Esc(m_problem));

    // One table, its header row repeated on every printed page; each slot is two rows: its
    // facts, then the image digests across the whole width.
    h += QStringLiteral("<table class=\"slots\" width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n"
                        "<thead><tr bgcolor=\"#DDE4EA\"><th width=\"15%\">Slot</th><th width=\"27%\">Radio</th>"
                        "<th width=\"21%\">Settings written</th><th width=\"19%\">Verification</th>"
                        "<th width=\"18%\">Station, operator, time</th></tr></thead>\n<tbody>\n");
    for (const Slot &s : m_slots) {
        const bool bad = s.state != SlotState::Verified;
        // A slot in progress shares the class and shade of one not provisioned.
        const QString cls = s.state == SlotState::Failed     ? QStringLiteral("failed")
                            : s.state == SlotState::Verified ? QStringLiteral("verified")
                                                             : QStringLiteral("missing");
        const QString shade = s.state == SlotState::Failed     ? QStringLiteral(" bgcolor=\"#FBE0DE\"")
                              : s.state == SlotState::Verified ? QString()
                                                               : QStringLiteral(" bgcolor=\"#FFF2CC\"");
        h += QStringLiteral("<tr class=\"%1\"%2>").arg(cls, shade);
        h += QStringLiteral("<td><b>%1</b><br>%2</td>").arg(Cell(s.label), Cell(Words(s.role)));
        if (s.event) {
            const LedgerEvent &e = *s.event;
            h += QStringLiteral("<td>%1<br>%2<br>Firmware %3<br>MAC %4</td>")
                     .arg(Cell(e.model), Cell(e.identity), Cell(e.firmware), Cell(e.mac));
            QStringList settings;
            for (auto it = s.written.begin(); it != s.written.end(); ++it)
                settings << QStringLiteral("%1: %2").arg(Esc(SettingName(it.key())),
                                                         Esc(SettingValue(it.key(), it.value())));
            h += QStringLiteral("<td>%1</td>")
                     .arg(settings.isEmpty() ? QStringLiteral("&mdash;") : settings.join(QStringLiteral("<br>")));
        } else {
            // Two dashes stand in for the radio and settings columns, so the later cells keep
            // their places.
            h += QStringLiteral("<td>&mdash;</td><td>&mdash;</td>");
        }
        QString verification;
        // Read sets Failed only on a slot that has an event, so the event can be read here. An
        // outcome "timeout" is shown as "Failed: timeout"; "FAIL: no answer" already says so and
        // stays as it is.
        if (s.state == SlotState::Failed) {
            const QString why = s.event->outcome;
            verification = QStringLiteral("<span class=\"bad\">%1</span>")
                               .arg(Esc(why.startsWith(QLatin1String("fail"), Qt::CaseInsensitive)
                                            ? why
                                            : QStringLiteral("Failed: ") + why));
        } else if (bad)
            verification = QStringLiteral("<span class=\"bad\">%1</span>").arg(Esc(StateText(s.state)));
        else
            verification = QStringLiteral("<span class=\"ok\">%1</span>").arg(Esc(StateText(s.state)));
        for (const LedgerEvent &l : s.loopbacks)
            verification += QStringLiteral("<br>Loopback %1").arg(Esc(LoopbackText(l)));
        h += QStringLiteral("<td>%1</td>").arg(verification);
        if (s.event) {
            h += QStringLiteral("<td>%1<br>%2<br>%3</td>")
                     .arg(Cell(s.event->station), Cell(s.event->user), Cell(TimeText(s.event->time)));
        } else {
            h += QStringLiteral("<td>&mdash;</td>");
        }
        h += QStringLiteral("</tr>\n");
        // The second row spans the five columns of the header; colspan has to follow if a column
        // is added. A digest the event lacks shows as a dash.
        if (s.event) {
            h += QStringLiteral("<tr class=\"%1\"%2><td colspan=\"5\"><span class=\"digest\">Image SHA-256 before "
                                "%3<br>Image SHA-256 after&nbsp; %4</span></td></tr>\n")
                     .arg(cls, shade, Cell(s.event->imageBefore), Cell(s.event->imageAfter));
        }
    }
    // Empty only without planned slots and without a provision event that names a slot.
    if (m_slots.isEmpty())
        h += QStringLiteral("<tr><td colspan=\"5\">No radio of this network is in the ledger.</td></tr>\n");
    h += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    return h;
}
