// A tie's context menu, and the drops that link attachments, built by hand
// as the drag and drop would carry them, over the recording stand-in.
#include "TieEditorFixtures.h"

#include "TessaryShared/overlays/TieContextMenu.h"

#include "TessaryShared/tests/drawguides/DrawGuideFixtures.h"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::TieEditorTesting;

// Set up at namespace scope so that the application object is there before a test body builds its
// first widget; nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

// --- The menu -------------------------------------------------------------------

TEST(TieContextMenu, EntriesFollowTheTiesRecords)
{
    using E = TieMenuEntry;
    // One tie's record and the entries it must get. The lists are compared as vectors, so the
    // order of the entries counts as well as their presence.
    struct Case {
        const char *name;
        bool start, paired, end;
        std::optional<std::vector<double>> angles;
        bool advanced, attached;
        std::vector<E> entries;
    };
    // Two angles alone do not decide: {0, 180} gives the direction toggle on a paired start and
    // nothing on an unpaired one. Advanced controls add the end cap picker to an end tie but not
    // to a middle one, and a held attachment puts its release last.
    const Case cases[] = {
        {"paired start", true, true, false, std::vector<double>{0, 180}, false, false, {E::toggleDirection}},
        {"start, one arrow", true, false, false, std::vector<double>{90}, false, false, {E::endCapPicker}},
        {"start, no arrows", true, false, false, std::nullopt, false, false, {E::endCapPicker}},
        {"start, two arrows", true, false, false, std::vector<double>{0, 180}, false, false, {}},
        {"start, two arrows, attached", true, false, false, std::vector<double>{0, 180}, false, true,
         {E::releaseAttachment}},
        {"middle", false, false, false, std::nullopt, true, false, {E::stylePicker}},
        {"end", false, false, true, std::nullopt, false, false, {E::stylePicker}},
        {"end, advanced", false, false, true, std::nullopt, true, false, {E::endCapPicker, E::stylePicker}},
        {"middle, attached", false, false, false, std::nullopt, false, true, {E::stylePicker, E::releaseAttachment}},
    };
    for (const Case &c : cases) {
        TieMenuFacts facts;
        facts.rendering.isStartTie = c.start;
        facts.rendering.isPairedPath = c.paired;
        facts.rendering.isEndTie = c.end;
        facts.rendering.angles = c.angles;
        facts.showAdvancedControls = c.advanced;
        // A default attachment will do, since the expected entries depend only on whether one is
        // held.
        if (c.attached)
            facts.attachment = HeldAttachment{"L", DrawAttachment()};
        EXPECT_EQ(tieMenuEntries(facts), c.entries) << c.name;
    }
}

// Compares the whole text and returns the first match, or null. QMenu::actions() lists the menu's
// own actions and not those inside a submenu, so the titles looked up here have to sit at the top
// level.
QAction *actionTitled(QMenu &menu, const QString &title)
{
    for (QAction *action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

TEST(TieContextMenu, ChoicesAreWrittenAndReleaseUsesTheLayerThatHoldsTheAttachment)
{
    auto model = std::make_shared<RecordingTieEditorModel>();
    RailRoadTie tie = tieAt({20, 30}, {20, 50});
    model->ties("L") = {tie};
    // Ids are random, so the recorded changes print these names instead; without them the expected
    // strings could not be written down.
    model->names[tie.id] = "t";
    // The dot layer's shape rides on the tie: the attachment is stored under "dot".
    DrawAttachment attachment;
    attachment.id = Platform::Uuid::random();
    attachment.attachingTieId = tie.id;
    model->attachments("dot").push_back(attachment);
    model->names[attachment.id] = "attachment";
    model->attachmentTies = {tie.id};
    Window w(model);
    w.select({AnnotationSelection::layer("L")});

    // The caller owns the menu. It is never shown: triggering an action runs its handler directly,
    // with no popup loop to block the test.
    std::unique_ptr<QMenu> menu(w.editor->makeContextMenu(tie.id));
    ASSERT_TRUE(menu);
    QAction *corner = actionTitled(*menu, QStringLiteral("Corner Point"));
    ASSERT_TRUE(corner);
    EXPECT_FALSE(corner->isEnabled()) << "an attachment tie cannot become a corner";
    EXPECT_TRUE(actionTitled(*menu, QStringLiteral("End Point"))->isEnabled());
    EXPECT_TRUE(actionTitled(*menu, QStringLiteral("Automatic"))->isChecked());
    actionTitled(*menu, QStringLiteral("End Point"))->trigger();
    actionTitled(*menu, TieMenuTexts::releaseAttachment())->trigger();
    // "End Point" is written as style 3. The release names "dot", where the attachment is stored,
    // although "L" is the selected layer that shows the tie.
    EXPECT_EQ(model->changes(), (std::vector<std::string>{"setStyle 3 t", "removeAttachment attachment dot"}));
    EXPECT_FALSE(w.editor->makeContextMenu(Platform::Uuid::random())) << "no menu for a tie not shown";
}

// --- Drops ------------------------------------------------------------------------

// Ties of layer "L": a at x 20 and b at x 60 (y 30 to 50), far f at x 300.
struct Linking {
    // Must be declared before the window: members are initialised in the order of their
    // declaration, and the window is built from the model.
    std::shared_ptr<RecordingTieEditorModel> model = std::make_shared<RecordingTieEditorModel>();
    RailRoadTie a = tieAt({20, 30}, {20, 50});
    RailRoadTie b = tieAt({60, 30}, {60, 50});
    // Last in the layer on purpose. The later of two eligible ties wins a drag, so if distance
    // were ignored this one would be hovered in place of a or b.
    RailRoadTie f = tieAt({300, 200}, {300, 220});
    DrawAttachment attachment;
    Window w{model};

    Linking()
    {
        model->ties("L") = {a, b, f};
        model->names = {{a.id, "a"}, {b.id, "b"}, {f.id, "f"}};
        attachment.id = Platform::Uuid::random();
        attachment.attachingTieId = a.id;
        // The payloads below carry the same subpath index, 4.
        attachment.subpathIndices = {4};
        // The model gets a copy, so a later change to the member does not reach it; a test that
        // alters the id must alter both.
        model->attachments("dot").push_back(attachment);
        model->names[attachment.id] = "attachment";
        w.select({AnnotationSelection::layer("L")});
        w.editor->setSessionID("session");
    }

    // Straight to the editor, as the platform's drag delivers them (the
    // application passes drag events on only during a real drag).
    void deliver(QEvent &event) { static_cast<QObject *>(w.editor)->event(&event); }

    // Reads the highlight from the view model and returns a reference, so each call sees the
    // current value.
    const std::optional<Platform::Uuid> &hovered() const { return w.viewModel->hoveredAttachmentTieID.get(); }

    // Gives the action the editor proposes, or IgnoreAction when it did not accept. The acceptance
    // has to be checked because a drop event carries a default action from the start. Both copy
    // and move are offered, so the answer is the editor's own choice.
    Qt::DropAction move(const QMimeData &data, QPointF p)
    {
        QDragMoveEvent event(p.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        deliver(event);
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }
    // The tests call move at the same point first, as a real drag would; a selection goes to the
    // tie which that move left highlighted.
    bool drop(const QMimeData &data, QPointF p)
    {
        QDropEvent event(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        deliver(event);
        return event.isAccepted();
    }
};

std::unique_ptr<QMimeData> selectionData(const std::vector<AnnotationSelection> &items, const std::string &session)
{
    return pasteboardItem(items, session);
}

// Takes raw bytes, not a TransferableDrawAttachment, so that malformed payloads can be delivered
// too.
std::unique_ptr<QMimeData> attachmentData(const QByteArray &json)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(TransferableDrawAttachment::contentType().mimeType(), json);
    return data;
}

TEST(TieLinking, TheLastEligibleNearTieIsHoveredPassingOverPairedTiesAndStoppingAtCorners)
{
    Linking l;
    const auto selection = selectionData({AnnotationSelection::layer("dot")}, "session");
    // Both a and b lie within 50 points of (40, 40): the later one wins.
    EXPECT_EQ(l.move(*selection, {40, 40}), Qt::CopyAction);
    // The ends of a and of b are equally far from (40, 40), about 22 points, so it is the order in
    // the layer that decides and not the distance.
    EXPECT_EQ(l.hovered(), l.b.id);
    // A paired tie is never the target.
    l.model->recording.pairedTies = {l.b.id};
    // The target is worked out on a move, so the same point is sent again after each change to the
    // model.
    l.move(*selection, {40, 40});
    EXPECT_EQ(l.hovered(), l.a.id);
    // A near tie whose group holds a corner tie ends the search: what was
    // found before it stays.
    l.model->recording.pairedTies.clear();
    // The search takes a first, then stops at b and keeps a.
    l.model->cornerGroups = {l.b.id};
    l.move(*selection, {40, 40});
    EXPECT_EQ(l.hovered(), l.a.id);
    // Now the search stops at its first tie, before b is looked at. This is the difference from a
    // paired tie, which is skipped while the search goes on.
    l.model->cornerGroups = {l.a.id};
    l.move(*selection, {40, 40});
    EXPECT_FALSE(l.hovered());
    // Nothing near: nothing hovered. The proposal follows the content alone.
    l.model->cornerGroups.clear();
    // The nearest end, f's at (300, 200), is about 128 points away, yet a copy is still proposed.
    EXPECT_EQ(l.move(*selection, {200, 120}), Qt::CopyAction);
    EXPECT_FALSE(l.hovered());
    // An empty object lacks every required key, but the move is still offered: the payload is
    // judged at the drop and not while dragging.
    EXPECT_EQ(l.move(*attachmentData("{}"), {40, 40}), Qt::MoveAction);
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_EQ(l.move(text, {40, 40}), Qt::IgnoreAction);

    // Leaving the canvas clears the highlight.
    l.move(*selection, {40, 40});
    ASSERT_TRUE(l.hovered());
    QDragLeaveEvent leave;
    l.deliver(leave);
    EXPECT_FALSE(l.hovered());
}

TEST(TieLinking, ASelectionOfThisSessionIsAttachedLayersAndSubpathsAlike)
{
    Linking l;
    // One item of each kind. In the recorded changes a layer is attached as "whole" and a subpath
    // by its index.
    const auto selection = selectionData({AnnotationSelection::group("g"), AnnotationSelection::layer("dot"),
                                          AnnotationSelection::subpath("ring", SubpathIndex(2))},
                                         "session");
    // The ends of a are about 41 points away, so a is near as well; b wins as the later tie.
    l.move(*selection, {60, 40});
    ASSERT_EQ(l.hovered(), l.b.id);
    EXPECT_TRUE(l.drop(*selection, {60, 40}));
    // The group is passed over; the others are attached whatever the set's order.
    EXPECT_EQ(l.model->changes(), (std::vector<std::string>{"attach dot whole b", "attach ring 2 b"}));
    EXPECT_FALSE(l.hovered()) << "the highlight goes with the drop";
}

TEST(TieLinking, SelectionsThatCannotBeAttachedAreRefused)
{
    struct Case {
        const char *name;
        std::optional<std::string> editorSession;
        std::unique_ptr<QMimeData> data;
    };
    // The cases own their data through unique_ptr and cannot be copied, so they are moved in one
    // by one; an initializer list would need copies.
    std::vector<Case> cases;
    cases.push_back({"another session", "session", selectionData({AnnotationSelection::layer("dot")}, "other")});
    cases.push_back({"no session here", std::nullopt, selectionData({AnnotationSelection::layer("dot")}, "session")});
    cases.push_back({"only a group", "session", selectionData({AnnotationSelection::group("g")}, "session")});
    auto broken = std::make_unique<QMimeData>();
    // Valid JSON, but the session is a number where a string belongs.
    broken->setData(ContentType::annotationSelection().mimeType(), "{\"sessionID\": 3}");
    cases.push_back({"undecodable", "session", std::move(broken)});
    auto huge = std::make_unique<QMimeData>();
    huge->setData(ContentType::annotationSelection().mimeType(), QByteArray(1 << 20, ' '));
    cases.push_back({"a megabyte", "session", std::move(huge)});
    for (Case &c : cases) {
        // A fresh editor and model for each case, so that no highlight or recorded change carries
        // over from the one before.
        Linking l;
        l.w.editor->setSessionID(c.editorSession);
        l.move(*c.data, {60, 40});
        EXPECT_FALSE(l.drop(*c.data, {60, 40})) << c.name;
        EXPECT_TRUE(l.model->changes().empty()) << c.name;
        EXPECT_FALSE(l.hovered()) << c.name;
    }
    // A selection dropped where no tie is highlighted is refused too.
    Linking l;
    // Session and layer are both right here, so the missing highlight is the only ground for
    // refusing.
    const auto selection = selectionData({AnnotationSelection::layer("dot")}, "session");
    l.move(*selection, {200, 120});
    EXPECT_FALSE(l.drop(*selection, {200, 120}));
}

TEST(TieLinking, AnAttachmentDroppedOnATieMovesAndFarFromEveryTieIsReleased)
{
    // Built from the fixture it is dropped on, because each fixture gives its attachment a new
    // random id.
    const auto payload = [](const Linking &l) {
        return TransferableDrawAttachment{l.attachment.id, "dot", 4}.exportedData();
    };
    {
        Linking l;
        const auto data = attachmentData(payload(l));
        EXPECT_EQ(l.move(*data, {60, 45}), Qt::MoveAction);
        EXPECT_TRUE(l.drop(*data, {60, 45}));
        EXPECT_EQ(l.model->changes(), std::vector<std::string>{"moveAttachment attachment dot b"});
    }
    {
        // 50 points or more from both ends of every tie: released from the
        // layer that holds it.
        Linking l;
        const auto data = attachmentData(payload(l));
        l.move(*data, {150, 130});
        // Unlike a selection, an attachment dropped with no tie highlighted is accepted, as a
        // release. The nearest end, b's at (60, 50), is about 120 points from the drop.
        EXPECT_TRUE(l.drop(*data, {150, 130}));
        EXPECT_EQ(l.model->changes(), std::vector<std::string>{"removeAttachment attachment dot"});
    }
    {
        // Near a tie that cannot take it (paired): nothing changes, refused.
        Linking l;
        // Both ties near (40, 40) are paired, so there is no target to move to; being near them
        // also rules out the release.
        l.model->recording.pairedTies = {l.a.id, l.b.id};
        const auto data = attachmentData(payload(l));
        l.move(*data, {40, 40});
        EXPECT_FALSE(l.drop(*data, {40, 40}));
        EXPECT_TRUE(l.model->changes().empty());
    }
}

TEST(TieLinking, BadAttachmentPayloadsAreRefusedWithoutAChange)
{
    // Only lends its id, which the payloads need before the loop builds the fixture for each case.
    Linking l0;
    const std::string id = l0.attachment.id.uuidString();
    // Most rows spoil one thing in an otherwise good payload. The huge index is 2^64 - 1, beyond a
    // signed 64-bit integer. The wrong layer and the unknown id are well formed and fail only
    // against what the model holds. The megabyte row has its three keys in order and differs by an
    // extra key, which alone would be ignored, so its size is what gets it refused.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"not JSON", "attachment"},
        {"an array", "[1, 2]"},
        {"no attachmentID", R"({"layerID": "dot", "subpathIndex": 4})"},
        {"no layerID", QByteArray(R"({"attachmentID": ")") + id.c_str() + R"(", "subpathIndex": 4})"},
        {"no subpathIndex", QByteArray(R"({"attachmentID": ")") + id.c_str() + R"(", "layerID": "dot"})"},
        {"a number for the id", R"({"attachmentID": 7, "layerID": "dot", "subpathIndex": 4})"},
        {"not a UUID", R"({"attachmentID": "seven", "layerID": "dot", "subpathIndex": 4})"},
        {"a string index", QByteArray(R"({"attachmentID": ")") + id.c_str() + R"(", "layerID": "dot", "subpathIndex": "4"})"},
        {"a fractional index", QByteArray(R"({"attachmentID": ")") + id.c_str() + R"(", "layerID": "dot", "subpathIndex": 4.5})"},
        {"a negative index", QByteArray(R"({"attachmentID": ")") + id.c_str() + R"(", "layerID": "dot", "subpathIndex": -1})"},
        {"a huge index", QByteArray(R"({"attachmentID": ")") + id.c_str() + R"(", "layerID": "dot", "subpathIndex": 18446744073709551615})"},
        {"a layer that does not hold it", QByteArray(R"({"attachmentID": ")") + id.c_str() + R"(", "layerID": "L", "subpathIndex": 4})"},
        {"an attachment of no layer", R"({"attachmentID": "00000000-0000-0000-0000-000000000001", "layerID": "dot", "subpathIndex": 4})"},
        {"a megabyte", QByteArray(R"({"attachmentID": ")") + id.c_str() + R"(", "layerID": "dot", "subpathIndex": 4, "x": ")" + QByteArray(1 << 20, 'x') + "\"}"},
    };
    for (const auto &[name, json] : cases) {
        Linking l;
        // Both the fixture's copy and the model's stored attachment take the shared id. Otherwise
        // every payload would name an unknown attachment and be refused for that, whatever its own
        // defect.
        l.attachment.id = l0.attachment.id;
        l.model->attachments("dot").front().id = l0.attachment.id;
        const auto data = attachmentData(json);
        // Far from every tie, where a good payload would be released and recorded, so a payload
        // accepted by mistake would show up as a change.
        l.move(*data, {150, 130});
        EXPECT_FALSE(l.drop(*data, {150, 130})) << name;
        EXPECT_TRUE(l.model->changes().empty()) << name;
    }
    // Keys beyond the three are ignored.
    EXPECT_TRUE(TransferableDrawAttachment::imported(
        QByteArray(R"({"attachmentID": ")") + id.c_str() + R"(", "layerID": "dot", "subpathIndex": 4, "extra": [1]})"));
    // What is exported must come back equal, since the drag source and the drop share this one
    // format.
    const TransferableDrawAttachment sent{l0.attachment.id, "dot", 4};
    EXPECT_EQ(TransferableDrawAttachment::imported(sent.exportedData()), sent);
}

TEST(TieLinking, PreviewsShowForAttachmentsOnTheShownTiesOnly)
{
    Linking l;
    l.model->previewPath = DrawGuideFixtures::rectangle(40, -80, 20, 20);
    ASSERT_EQ(l.w.editor->attachmentPreviews().size(), 1u);
    // The preview carries the same payload that the drop tests deliver, which ties the start of a
    // drag to its end.
    EXPECT_EQ(l.w.editor->attachmentPreviews().front().payload(),
              (TransferableDrawAttachment{l.attachment.id, "dot", 4}));
    // Another layer shown: its ties carry no attachment.
    l.w.select({AnnotationSelection::layer("M")});
    EXPECT_TRUE(l.w.editor->attachmentPreviews().empty());
    // While an animation plays there are none.
    l.w.select({AnnotationSelection::layer("L")});
    // "L" is selected again first, so the empty list comes from the animation and not from the
    // layer shown.
    l.w.viewModel->isAnimating.set(true);
    EXPECT_TRUE(l.w.editor->attachmentPreviews().empty());
}

} // namespace
