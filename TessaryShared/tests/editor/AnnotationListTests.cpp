// The layer list driven as a user would: its menus, the form of an outline
// row, the tags, the error panel; each gesture checked against the model and
// against one step of undo.
#include "TessaryShared/editor/AnnotationList.h"

#include "TessaryShared/tests/editor/EditorFixtures.h"
#include "TessaryShared/tests/views/WidgetApplication.h"
#include "TessaryShared/tests/views/WidgetDriving.h"
#include "TessaryShared/views/PercentageEditor.h"
#include "TessaryShared/views/UILayout.h"
#include "TessaryShared/editor/ToggleBar.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace TessaryShared {
namespace {

// Drives an AnnotationList and its row widgets against a FixtureModel and checks what reaches the
// tree. A test builds an Editing from an annotation, selects through the model, works a button,
// menu, pop-up or field, and reads the tree back from the model rather than from the widget.
// Widgets re-read the model in later turns of the main loop, so settle() stands between a change
// of the model and a look at what a widget shows. The undo checks rely on the fixture's manager
// not grouping by event, which makes a lone write one step. This initialiser installs the widget
// application during static initialisation, before a test constructs a widget.
[[maybe_unused]] const bool widgets = WidgetTesting::installWidgetApplication();

using namespace EditorFixtures;
using Sel = AnnotationSelection;
using Mode = UnifiedAnnotationHandler::ControlsMode;

// Chooses the pop-up's entry of that title with the keyboard; false when it has none.
bool chooseTitle(QComboBox *box, const QString &title)
{
    // A null box counts as a missing title, so a form without this pop-up fails the caller's
    // assertion instead of crashing.
    const int index = box ? box->findText(title) : -1;
    if (index < 0)
        return false;
    WidgetTesting::chooseItem(*box, index);
    return true;
}

// Types a percentage into the field and confirms it with Return.
void typePercent(QLineEdit *field, const QString &percent)
{
    // Selecting the old text first makes the typed digits replace it; otherwise they would be
    // inserted into the percentage already shown.
    field->selectAll();
    QTest::keyClicks(field, percent);
    QTest::keyClick(field, Qt::Key_Return);
}

UnifiedSymbolAnnotation fourLayers()
{
    UnifiedSymbolAnnotation annotation;
    // A, B and C own one subpath of the ring and dot apiece, 0, 1 and 2, and D owns none. The
    // order here is the child order under the root; the outline shows it upside down, with D on
    // top.
    annotation.layerTree = layersTree({{"A", {0}}, {"B", {1}}, {"C", {2}}, {"D", {}}});
    return annotation;
}

// Couples the model with the list built on it. The list is constructed from a reference to the
// model, so model is declared first: members are destroyed in reverse order and the list goes
// before it.
struct Editing {
    std::shared_ptr<FixtureModel> model;
    std::unique_ptr<AnnotationList> list;

    explicit Editing(UnifiedSymbolAnnotation annotation = fourLayers(), UnifiedAnnotationHandler h = handler(),
                     AnnotationListOptions options = {})
        : model(FixtureModel::make(std::move(annotation)))
    {
        // Created in the body, once the model exists. The handler is moved in, so h must not be
        // used after this.
        list = std::make_unique<AnnotationList>(*model, std::move(h), options);
        list->resize(420, 600);
    }

    LayerOutlineCell *layerRow(const std::string &id)
    {
        // The cast gives null when the item's row is of another kind, such as a GroupRow, so this
        // serves for layer rows.
        return dynamic_cast<LayerOutlineCell *>(list->outline()->rowFor(list->outline()->itemFor(id)));
    }
    void select(AnnotationSelectionSet selection)
    {
        // Goes through the model and not through clicks in the outline, then settles so that forms
        // and actions have caught up with the new selection.
        model->setEditedSelection(std::move(selection));
        settle();
    }
    QAction *menuAction(QToolButton *button, const QString &title)
    {
        // Compares the whole text, so a title must match the menu's wording exactly. The tests
        // trigger the result at once, and a wrong title would dereference null.
        for (QAction *action : button->menu()->actions())
            if (action->text() == title)
                return action;
        return nullptr;
    }
};

TEST(LayerForm, ColourAndOpacityGoToEverySelectedLayerInOneUndoStep)
{
    UnifiedSymbolAnnotation annotation = fourLayers();
    // C starts without a colour, so the selection is mixed: choosing Blue has to create a colour
    // on C as well as replace those of A and B.
    UnifiedLayerInfo noColour = UnifiedLayerInfo::defaultValue();
    noColour.multicolor.reset();
    setInfoOfNode(annotation.layerTree, noColour, "C");
    Editing editing(annotation);
    editing.select({Sel::layer("A"), Sel::layer("B"), Sel::layer("C")});
    // Taken before both gestures; the last undo must lead back to exactly this tree, including C
    // without a colour.
    const UnifiedLayerTree before = editing.model->tree();

    LayerOutlineCell *row = editing.layerRow("B");
    ASSERT_NE(row, nullptr);
    // Remembered so that the check counts the writes of this gesture alone, whatever the set-up
    // has written.
    const int writes = editing.model->writes();
    ASSERT_TRUE(chooseTitle(row->form()->modePicker(), "Blue"));
    EXPECT_EQ(editing.model->writes(), writes + 1) << "one write of the tree for the three targets";
    for (const char *id : {"A", "B", "C"}) {
        const auto info = infoOfNode(editing.model->tree(), id);
        ASSERT_TRUE(info.multicolor) << id;
        EXPECT_EQ(info.multicolor->colorName, ColorName::systemBlueColor) << id;
        EXPECT_FLOAT_EQ(info.multicolor->opacity.floatValue, 1.0f) << id << ": a new colour comes at 100 %";
    }
    EXPECT_EQ(infoOfNode(editing.model->tree(), "D"), UnifiedLayerInfo::defaultValue()) << "not selected";

    // The row pointer is kept across the edit: a change of colour refreshes the row in place.
    // Settling lets its form re-read the new colour before the opacity field is used.
    settle();
    ASSERT_NE(row->form()->opacityField(), nullptr);
    // The field takes percent while the model holds a fraction: 40 is stored as 0.4 on the three
    // selected layers.
    typePercent(row->form()->opacityField(), "40");
    for (const char *id : {"A", "B", "C"})
        EXPECT_FLOAT_EQ(infoOfNode(editing.model->tree(), id).multicolor->opacity.floatValue, 0.4f) << id;

    // The first undo takes back the opacity, 0.4 to 1.0, and the second the colour. Had either
    // gesture written layer by layer, two undos would not reach the starting tree.
    editing.model->undo.undo();
    EXPECT_FLOAT_EQ(infoOfNode(editing.model->tree(), "A").multicolor->opacity.floatValue, 1.0f);
    editing.model->undo.undo();
    EXPECT_EQ(editing.model->tree(), before) << "each gesture was one step";
}

// The counterpart of the test above: an edit spreads over the selection when the edited row
// belongs to it. D does not, so A, B and C keep their colour although they are selected.
TEST(LayerForm, ARowOutsideTheSelectionEditsOnlyItsNode)
{
    Editing editing;
    editing.select({Sel::layer("A"), Sel::layer("B"), Sel::layer("C")});
    LayerOutlineCell *row = editing.layerRow("D");
    ASSERT_TRUE(chooseTitle(row->form()->modePicker(), "Hidden"));
    EXPECT_FALSE(infoOfNode(editing.model->tree(), "D").multicolor) << "hidden removes the colour";
    EXPECT_TRUE(infoOfNode(editing.model->tree(), "A").multicolor);
}

// The popover follows the same rule as the form: opened from A's row, its two check boxes write to
// A, B and C.
TEST(LayerForm, OptionsPopoverWritesTheSelectedLayers)
{
    Editing editing;
    editing.select({Sel::layer("A"), Sel::layer("B"), Sel::layer("C")});
    LayerOutlineCell *row = editing.layerRow("A");
    QTest::mouseClick(row->form()->optionsButton(), Qt::LeftButton);
    LayerOptionsPopover *popover = row->form()->optionsPopover();
    ASSERT_NE(popover, nullptr);
    ASSERT_NE(popover->optOut(), nullptr) << "advanced options show the gradients";
    // The two clicks follow each other without settling, so the second write must build on the
    // first; the loop below finds both options stored.
    popover->canPulse()->click();
    popover->optOut()->click();
    for (const char *id : {"A", "B", "C"}) {
        const auto info = infoOfNode(editing.model->tree(), id);
        EXPECT_TRUE(info.canPulse) << id;
        ASSERT_TRUE(info.gradientInfo) << id;
        EXPECT_EQ(*info.gradientInfo, (GradientInfo{0, false, true})) << id;
    }
    // The button learns of the options from the model in a later turn, not from the click in the
    // popover.
    settle();
    EXPECT_TRUE(row->form()->optionsButton()->isOn()) << "the button shows that an option is on";
    popover->hide();
}

// Two things decide a form's controls: the node's own kind gives the marker, and its parent
// decides between the mode picker and the behaviour picker. Inner is both a shape group and a
// member of one, so it has the filled marker together with the behaviour picker.
TEST(LayerForm, ModeControlsFollowTheHandlerAndShapeGroups)
{
    UnifiedSymbolAnnotation annotation;
    UnifiedLayerTree &tree = annotation.layerTree;
    tree = layersTree({{"L", {0}}});
    tree.tree.setContent(ShapeGroup<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue()), "SG");
    tree.tree.setContent(ShapeGroup<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue()), "Inner");
    tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), {1}), "M");
    tree.tree.setChildren({"M", "Inner"}, "SG");
    // The root's children are given as a whole list, so L is named again beside SG. The finished
    // tree is root with L and SG, and SG with M and Inner.
    tree.tree.setChildren({"L", "SG"}, "root");

    struct Case {
        const char *id;
        std::string marker;
        bool onlyBehaviour;
    };
    // Supplies the model here; the forms below are built directly on its bindings, without going
    // through the outline's rows.
    Editing editing(annotation, handler(Mode::hierarchical));
    for (const Case &c : std::vector<Case>{{"L", "", false},
                                           {"SG", "puzzlepiece.fill", false},
                                           {"M", "puzzlepiece", true},
                                           {"Inner", "puzzlepiece.fill", true}}) {
        SCOPED_TRACE(c.id);
        // The context joins the tree and selection bindings with the id of the node edited.
        // Nothing is selected in this test, so a form edits the node it was made for.
        LayerEditorContext context{EditorBindings::of(*editing.model).layerTree,
                                   EditorBindings::of(*editing.model).selection, c.id};
        LayerForm form(handler(Mode::hierarchical), context, false);
        EXPECT_EQ(form.markerImage(), c.marker);
        EXPECT_EQ(form.shapeGroupBehaviorPicker() != nullptr, c.onlyBehaviour);
        EXPECT_EQ(form.modePicker() == nullptr, c.onlyBehaviour);
    }

    LayerEditorContext member{EditorBindings::of(*editing.model).layerTree,
                              EditorBindings::of(*editing.model).selection, "M"};
    LayerForm form(handler(Mode::hierarchical), member, false);
    // A member's form writes its behaviour through the same binding, so the choice is read back
    // from the model's tree.
    ASSERT_TRUE(chooseTitle(form.shapeGroupBehaviorPicker(), "Erase"));
    EXPECT_EQ(infoOfNode(editing.model->tree(), "M").shapeGroupBehavior, UnifiedLayerInfo::MonochromeMode::erase);
}

// The standard look: the outline bordered with the grouped form's corners, no
// divider, a bar 20 points high; the enclosed look: no border, a divider, 24.
TEST(AnnotationList, TheLayoutsBorderTheOutlineWithTheGroupedFormsCorners)
{
    struct Case {
        bool enclosed;
        bool bordered;
        int barHeight;
    };
    for (const Case &c : {Case{false, true, 20}, Case{true, false, 24}}) {
        SCOPED_TRACE(c.enclosed ? "enclosed" : "standard");
        AnnotationListOptions options;
        options.enclosedLayout = c.enclosed;
        Editing editing(fourLayers(), handler(), options);
        // The border is recognised by the type of the outline's parent: a RoundedBorderFrame in
        // the standard look, something else in the enclosed one, where the cast gives null and the
        // corner check is skipped.
        auto *border = dynamic_cast<RoundedBorderFrame *>(editing.list->outline()->parentWidget());
        EXPECT_EQ(border != nullptr, c.bordered);
        if (border)
            EXPECT_EQ(border->cornerRadius(), UILayout::groupedFormSectionCornerRadius);
        EXPECT_EQ(editing.list->bar()->height(), c.barHeight);
        EXPECT_GE(editing.list->minimumHeight(), 120);
    }
    EXPECT_FALSE(AnnotationListOptions().enclosedLayout) << "the window shows the standard look";
}

// More opens what the presenter gives, made anew at each opening; a presenter
// with nothing to show gets a note in its place, and none leaves it disabled.
TEST(AnnotationList, MoreOpensThePresentersContent)
{
    Editing without;
    EXPECT_FALSE(without.list->moreButton()->isEnabled());

    // Declared before the list whose options capture it by reference, so it outlives the callback.
    int made = 0;
    AnnotationListOptions options;
    options.morePopoverContent = [&made](QWidget *popover) -> QWidget * {
        ++made;
        // The first opening gets a label and later ones null, so one presenter covers both the
        // given content and the note that replaces it.
        return made == 1 ? new QLabel(QStringLiteral("defaults"), popover) : nullptr;
    };
    Editing editing(fourLayers(), handler(), options);
    editing.list->show();
    ASSERT_TRUE(editing.list->moreButton()->isEnabled());
    QTest::mouseClick(editing.list->moreButton(), Qt::LeftButton);
    ASSERT_NE(editing.list->morePopover(), nullptr);
    auto *shown = editing.list->morePopover()->findChild<QLabel *>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "defaults");
    // Closed before the next click, so that click opens the popover afresh and calls the presenter
    // a second time.
    editing.list->morePopover()->close();
    QTest::mouseClick(editing.list->moreButton(), Qt::LeftButton);
    EXPECT_EQ(made, 2);
    ASSERT_NE(editing.list->morePopover(), nullptr);
    // Counts all labels below the popover: one left over from the first opening would make two,
    // even with the note in place.
    const auto labels = editing.list->morePopover()->findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 1) << "the old content went";
    EXPECT_EQ(labels.front()->objectName(), "morePopoverNote");
    editing.list->morePopover()->close();
}

// The panel needs both conditions: monochrome mode and a version below 4. Version 3 fails and 4
// passes in monochrome, a missing version passes too, and hierarchical at 3 or multicolor at 1 is
// unaffected.
TEST(AnnotationList, CompatibilityErrorReplacesTheOutlineButKeepsTheBar)
{
    struct Case {
        Mode mode;
        std::optional<std::int64_t> version;
        bool error;
    };
    for (const Case &c : std::vector<Case>{{Mode::monochrome, 3, true},
                                           {Mode::monochrome, 4, false},
                                           {Mode::monochrome, std::nullopt, false},
                                           {Mode::hierarchical, 3, false},
                                           {Mode::multicolor, 1, false}}) {
        // The -1 merely marks a missing version in the trace; the annotation itself gets the empty
        // optional.
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.version.value_or(-1));
        UnifiedSymbolAnnotation annotation = fourLayers();
        annotation.compatibilityVersion = c.version;
        Editing editing(annotation, handler(c.mode));
        EXPECT_EQ(editing.list->errorPanel() != nullptr, c.error);
        // The list as a whole stays enabled even with the panel up, unlike under an error set by
        // the caller.
        EXPECT_TRUE(editing.list->isEnabled());
        if (c.error) {
            EXPECT_EQ(editing.list->errorDescription()->text(), "Monochrome annotations cannot be edited in Tessary 3.");
        }
    }
}

// An error given through setError goes further than the compatibility error: it disables the whole
// list, the add button included. Passing nullopt takes the panel away and enables the list again.
TEST(AnnotationList, CallersErrorDisablesEverything)
{
    Editing editing;
    editing.list->setError(EditorError{"The design variants do not match.", "Check the template."});
    EXPECT_NE(editing.list->errorPanel(), nullptr);
    EXPECT_FALSE(editing.list->isEnabled());
    EXPECT_FALSE(editing.list->addButton()->isEnabled());
    editing.list->setError(std::nullopt);
    EXPECT_EQ(editing.list->errorPanel(), nullptr);
    EXPECT_TRUE(editing.list->isEnabled());
}

TEST(AnnotationList, NewGroupWrapsTheSelectionInOneUndoStep)
{
    // Must live for as long as the test creates nodes, since it supplies the ids N1, N2 and so on
    // that the checks name.
    CountingIDs ids;
    Editing editing;
    // B and D are not neighbours, so wrapping has to gather them: the root goes from A, B, C, D to
    // A, C, N1, and the group keeps them in their old order.
    editing.select({Sel::layer("B"), Sel::layer("D")});
    const UnifiedLayerTree before = editing.model->tree();
    editing.menuAction(editing.list->addButton(), "New Group")->trigger();
    EXPECT_EQ(childrenOf(editing.model->tree()), (std::vector<std::string>{"A", "C", "N1"}));
    EXPECT_EQ(childrenOf(editing.model->tree(), "N1"), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(editing.model->tree().group("N1")->name, "Group");
    EXPECT_TRUE(editing.model->tree().group("N1")->animateTogether);
    EXPECT_EQ(editing.model->selection, AnnotationSelectionSet{Sel::group("N1")});
    EXPECT_EQ(editing.list->lastCreatedGroupID(), "N1");
    // The outline gets an item for the new node in a later turn; before that itemFor would have
    // nothing to find.
    settle();
    QTreeWidgetItem *group = editing.list->outline()->itemFor("N1");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExpanded()) << "the new group opens";

    // Creating the group and moving two layers into it must be a single write, because one undo
    // has to restore the whole tree.
    editing.model->undo.undo();
    EXPECT_EQ(editing.model->tree(), before);
}

TEST(AnnotationList, NewLayerAndShapeGroup)
{
    CountingIDs ids;
    Editing editing;
    // A selected subpath, unlike a selected layer, gives the new layer its contents: N1 receives
    // subpath 0, and the selection moves to that subpath within N1.
    editing.select({Sel::subpath("A", 0)});
    editing.menuAction(editing.list->addButton(), "New Layer")->trigger();
    EXPECT_EQ(childrenOf(editing.model->tree()).front(), "N1") << "first child: shown at the bottom";
    EXPECT_EQ(editing.model->tree().layer("N1")->subpathIndices, SubpathIndexSet{0});
    EXPECT_EQ(editing.model->selection, AnnotationSelectionSet{Sel::subpath("N1", 0)});

    editing.select({Sel::layer("B")});
    // The same id source is still in scope, so this second node is N2.
    editing.menuAction(editing.list->addButton(), "New Shape Group")->trigger();
    EXPECT_EQ(editing.model->selection, AnnotationSelectionSet{Sel::shapeGroup("N2")});
    settle();
    QTreeWidgetItem *item = editing.list->outline()->itemFor("N2");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isSelected()) << "the new shape group's row is selected";
    EXPECT_EQ(editing.model->tree().shapeGroup("N2")->info.hierarchical,
              UnifiedLayerInfo::UnifiedHierarchyLevel::secondary);

    // The second argument switches advanced options off; the action still exists but is hidden.
    Editing plain(fourLayers(), handler(Mode::multicolor, false));
    EXPECT_FALSE(plain.list->newShapeGroupAction()->isVisible()) << "only with advanced options";
}

TEST(AnnotationList, ReverseLayerOrderOverTheSelectedRange)
{
    Editing editing;
    // B, C and D are adjacent children, so they can be turned around among themselves: A, B, C, D
    // becomes A, D, C, B with A in place.
    editing.select({Sel::layer("B"), Sel::layer("C"), Sel::layer("D")});
    ASSERT_TRUE(editing.list->reverseAction()->isEnabled());
    editing.list->reverseAction()->trigger();
    EXPECT_EQ(childrenOf(editing.model->tree()), (std::vector<std::string>{"A", "D", "C", "B"}));
    EXPECT_EQ(editing.model->selection, (AnnotationSelectionSet{Sel::layer("B"), Sel::layer("C"), Sel::layer("D")}))
        << "the selection stays";

    // B lies between the two and is not selected, so there is no unbroken range to reverse.
    editing.select({Sel::layer("A"), Sel::layer("C")});
    EXPECT_FALSE(editing.list->reverseAction()->isEnabled()) << "a gap";
    editing.select({Sel::subpath("A", 0)});
    EXPECT_FALSE(editing.list->reverseAction()->isEnabled());
}

TEST(AnnotationList, ResetMakesOneLayerOfAllSubpaths)
{
    UnifiedSymbolAnnotation annotation = fourLayers();
    // A value to watch: Reset replaces the layer tree, and this field must come through unchanged.
    annotation.compatibilityVersion = 5;
    Editing editing(annotation);
    editing.select({Sel::layer("A")});
    editing.menuAction(editing.list->layersButton(), "Reset")->trigger();
    const auto layers = editing.model->tree().identifiedLayers();
    ASSERT_EQ(layers.size(), 1u);
    // The new layer takes the symbol's three subpaths, 0, 1 and 2, which were spread over A, B and
    // C before.
    EXPECT_EQ(layers.front().second.subpathIndices, (SubpathIndexSet{0, 1, 2}));
    EXPECT_EQ(editing.model->editedAnnotation().compatibilityVersion, 5) << "the rest of the annotation stays";
    EXPECT_EQ(editing.model->selection, AnnotationSelectionSet{Sel::layer("A")}) << "the selection is not touched";
}

// A subpath's check box changes two things together, the layer's subpath set and its ties, and one
// undo must bring both back.
TEST(SubpathOutlineCell, UntickingDropsTheDrawGuidesOfThatSubpathOnly)
{
    UnifiedSymbolAnnotation annotation;
    annotation.layerTree = layersTree({{"A", {0, 1}}, {"B", {2}}});
    UnifiedLayerInfo withTies = UnifiedLayerInfo::defaultValue();
    const RailRoadTie onOutline({0.5, 0.1}, {0.5, 0.15}, 0), onHole({0.5, 0.7}, {0.5, 0.65}, 1);
    withTies.drawRailRoadTies[MainWeight::regular].ties = {onOutline, onHole};
    setInfoOfNode(annotation.layerTree, withTies, "A");
    // B gets the same ties though it owns subpath 2 alone, to show that the removal stays within
    // the layer whose box was clicked.
    setInfoOfNode(annotation.layerTree, withTies, "B");
    Editing editing(annotation);
    QTreeWidgetItem *layer = editing.list->outline()->itemFor("A");
    // Subpath items sit beneath their layer's item, which is opened before the row of one is
    // fetched.
    layer->setExpanded(true);
    auto *row = dynamic_cast<SubpathOutlineCell *>(editing.list->outline()->rowFor(editing.list->outline()->itemFor("A", 1)));
    ASSERT_NE(row, nullptr);
    // Titles count from one while indices count from zero, so index 1 reads "Subpath 2".
    EXPECT_EQ(row->title()->text(), "Subpath 2");
    ASSERT_TRUE(row->inclusion()->isChecked());
    row->inclusion()->click();
    EXPECT_EQ(editing.model->tree().layer("A")->subpathIndices, SubpathIndexSet{0});
    EXPECT_EQ(infoOfNode(editing.model->tree(), "A").drawRailRoadTies[MainWeight::regular].ties,
              std::vector<RailRoadTie>{onOutline})
        << "the hole's tie goes, the outline's stays";
    EXPECT_EQ(infoOfNode(editing.model->tree(), "B").drawRailRoadTies, withTies.drawRailRoadTies);
    editing.model->undo.undo();
    // Compares the whole annotation, so a tie or subpath not restored by the single undo would
    // show.
    EXPECT_EQ(editing.model->editedAnnotation(), annotation) << "one undo step";
}

TEST(GroupRow, RenamesAndTogglesFromTheTree)
{
    UnifiedSymbolAnnotation annotation = fourLayers();
    annotation.layerTree.tree.setContent(LayerGroup{"Wings", false}, "G");
    annotation.layerTree.tree.setChildren({"A", "G"}, "root");
    Editing editing(annotation);
    auto *row = dynamic_cast<GroupRow *>(editing.list->outline()->rowFor(editing.list->outline()->itemFor("G")));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nameField()->text(), "Wings");
    // setText does not emit editingFinished, so the test emits it to commit the name as leaving
    // the field would.
    row->nameField()->setText("");
    emit row->nameField()->editingFinished();
    EXPECT_EQ(editing.model->tree().group("G")->name, "") << "an empty name is stored";
    // The toggle follows the rename without settling; it must write the group as now stored, or
    // the old name "Wings" would come back with it.
    row->animatesTogether()->click();
    EXPECT_TRUE(editing.model->tree().group("G")->animateTogether);
    EXPECT_EQ(editing.model->tree().group("G")->name, "");
}

TEST(ManualLayerTags, AddEditAndRemoveOnlyOnTheRowsNode)
{
    Editing editing;
    // A and B are both selected, which would make a colour edit from A's row reach both; tags do
    // not spread.
    editing.select({Sel::layer("A"), Sel::layer("B")});
    LayerEditorContext context{EditorBindings::of(*editing.model).layerTree,
                               EditorBindings::of(*editing.model).selection, "A"};
    ManualLayerTagView tags(context);
    auto tagsOf = [&](const char *id) { return infoOfNode(editing.model->tree(), id).tags; };
    using Tags = std::vector<std::string>;

    // Two clicks without settling give two equal tags, so adding works from the stored tags and
    // accepts duplicates.
    tags.addButton()->click();
    tags.addButton()->click();
    EXPECT_EQ(tagsOf("A"), (Tags{"New Tag", "New Tag"}));
    EXPECT_EQ(tagsOf("B"), Tags{}) << "tags edit their own node only";
    settle();
    ASSERT_EQ(tags.list()->count(), 2);

    struct Edit {
        QString typed;
        Tags stored;
    };
    // The cases run in order on the same row, each starting from what the last one stored. Spaces
    // around a name are trimmed; blank or empty text is refused and keeps "Wing", until "Tail"
    // replaces it.
    for (const Edit &e : std::vector<Edit>{{"  Wing  ", {"Wing", "New Tag"}},
                                           {"   ", {"Wing", "New Tag"}},
                                           {"", {"Wing", "New Tag"}},
                                           {"Tail", {"Tail", "New Tag"}}}) {
        tags.list()->item(0)->setText(e.typed);
        EXPECT_EQ(tagsOf("A"), e.stored) << '"' << e.typed.toStdString() << '"';
        settle();
        EXPECT_EQ(tags.list()->item(0)->text().toStdString(), e.stored.front()) << "the row shows what is stored";
    }

    // Row -1 clears the current row, and Remove then leaves the tags alone.
    tags.list()->setCurrentRow(-1);
    tags.removeButton()->click();
    EXPECT_EQ(tagsOf("A"), (Tags{"Tail", "New Tag"})) << "no row selected";
    tags.list()->setCurrentRow(1);
    // Removes by position: row 1 goes and row 0 stays. Undo then puts the tag back in its old
    // place.
    tags.removeButton()->click();
    EXPECT_EQ(tagsOf("A"), Tags{"Tail"});
    editing.model->undo.undo();
    EXPECT_EQ(tagsOf("A"), (Tags{"Tail", "New Tag"}));
}

TEST(AnnotationOutlineViewController, AFormEditRefreshesRowsInPlace)
{
    Editing editing;
    editing.select({Sel::layer("A")});
    // Read once the selection has settled, so that rebuilds from the set-up are not charged to the
    // edit.
    const int rebuilds = editing.list->outline()->rebuildCount();
    ASSERT_TRUE(chooseTitle(editing.layerRow("A")->form()->modePicker(), "Red"));
    // A rebuild could come in a later turn, so the count is compared after settling; directly
    // after the choice the check could pass too early.
    settle();
    EXPECT_EQ(editing.list->outline()->rebuildCount(), rebuilds);
    editing.menuAction(editing.list->addButton(), "New Layer")->trigger();
    settle();
    EXPECT_GT(editing.list->outline()->rebuildCount(), rebuilds) << "a new node rebuilds";
}

TEST(AnnotationOutlineViewController, ShowsChildrenLastFirst)
{
    Editing editing;
    QTreeWidget *outline = editing.list->outline();
    ASSERT_EQ(outline->topLevelItemCount(), 4);
    std::vector<std::string> shown;
    for (int i = 0; i < outline->topLevelItemCount(); ++i)
        shown.push_back(outline->topLevelItem(i)->data(0, AnnotationOutlineViewController::idRole).toString().toStdString());
    // The children are stored as A, B, C, D; the last child is on top, which is why a new first
    // child appears at the bottom.
    EXPECT_EQ(shown, (std::vector<std::string>{"D", "C", "B", "A"}));
}

} // namespace
} // namespace TessaryShared
