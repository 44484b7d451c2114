/*
 * Breaks one thing at a time in a copy of the good fixture and expects the pack checker to report
 * it with the right file, row and reason. checkLines runs the reader, the source checks and the
 * pack checks in this process, all adding to one Problems list, and turns that list into text. The
 * first test shows that the untouched fixture is silent, which is what lets the later tests blame
 * a reported line on their own edit. A change to the wording of a problem therefore has to be made
 * here too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "tools/storypack/check/check.h"
#include "tools/storypack/source_checks.h"

using namespace storypack;
using engine::json::Value;

namespace {

// Relative to the content root, as FixtureCopy expects. Expected lines put "content/" in front of
// it, because that is the label checkLines gives the reader.
const std::string S = "bundles/scripts/Scripts/";

// When the reader returns no pack, both checks are skipped and the lines hold only what the reader
// itself reported. The lines come in sorted() order, not in the order the checks found them.
std::vector<std::string> checkLines(const FixtureCopy& fx) {
    Problems problems;
    auto pack = readPackSource(fx.root(), "content", problems);
    if (pack) {
        checkSources(*pack, problems);
        checkPack(*pack, problems);
    }
    std::vector<std::string> lines;
    for (const auto& p : problems.sorted())
        lines.push_back(p.line());
    return lines;
}

// Loads the file, lets the edit change it in memory and writes the whole file back. Array
// positions in the edits count from 0 while problem lines count rows from 1, so v[1] is reported
// as "row 2".
void editJson(const FixtureCopy& fx, const std::string& rel, const std::function<void(Value&)>& edit) {
    Value v = fx.readJson(rel);
    edit(v);
    fx.writeJson(rel, v);
}

// One entry of the table below. breakIt can take a const FixtureCopy because the copy's editing
// methods change files on disk and not the object.
struct BrokenCase {
    const char* name;
    std::function<void(const FixtureCopy&)> breakIt;
    std::string expected;  // one whole problem line
};

}  // namespace

TEST(StorypackCheck, TheGoodFixtureHasNoProblems) {
    FixtureCopy fx("good");
    // Comparing with an empty list, rather than asking for its size, makes a failure print the
    // unexpected lines.
    EXPECT_EQ(checkLines(fx), std::vector<std::string>{});
}

// The player takes an option labelled by the choice row itself and goes on at the row after it, so the check
// takes it as well; only what the player would play wrongly is reported.
TEST(StorypackCheck, AChoiceRowLabellingItsOwnOptionIsCheckedAsThePlayerPlaysIt) {
    const std::string story = "content/" + S + "Story/EP_PROLOGUE.json";
    {
        FixtureCopy fx("good");  // a choice inside branch 3 whose first option leads out of it
        // v[1] is row 2, the choice row, and the next edit makes that same row the label of its
        // first option. Giving it branch number 3 supplies the non-zero number a label needs, so
        // nothing is reported.
        editJson(fx, S + "Story/EP_PROLOGUE.json", [](Value& v) { v[1]["SCRIPT"]["SELECT_TYPE"] = 3; });
        editJson(fx, S + "SELECT.json", [](Value& v) { v[0]["BUTTON_INDEX"] = 2; });
        EXPECT_EQ(checkLines(fx), std::vector<std::string>{});
    }
    {
        FixtureCopy fx("good");  // outside a branch the option would run into the next option's branch
        // The same label edit, but row 2 keeps SELECT_TYPE 0, so the option has no branch number
        // of its own.
        editJson(fx, S + "SELECT.json", [](Value& v) { v[0]["BUTTON_INDEX"] = 2; });
        // The whole list is compared here, so the mistake must give exactly one line and no
        // follow-up problems.
        EXPECT_EQ(checkLines(fx),
                  std::vector<std::string>{story + ": row 2 (INDEX 2): choice group 1001 option "
                                                   "10011: label row 2 has SELECT_TYPE 0; a "
                                                   "branch needs its own non-zero number"});
    }
}

TEST(StorypackCheck, EachBrokenReferenceIsReportedWithItsPlace) {
    const std::string story = "content/" + S + "Story/EP_PROLOGUE.json";
    const std::string direction = "content/" + S + "DIRECTION_SEQ.json";
    const BrokenCase cases[] = {
        {"background",
         [](auto& fx) {
             // The table holds the bare picture name; the check adds folder and extension and
             // looks for the built file. That is why a .png is reported although the fixture's own
             // bg_harbor source is an .svg.
             editJson(fx, S + "Story/EP_PROLOGUE.json",
                      [](Value& v) { v[0]["BG"]["IMAGE_NAME"] = "bg_nowhere"; });
         },
         story +
             ": row 1 (INDEX 1): background 'bg_nowhere' not found (bundle bg, Textures/BG/bg_nowhere.png)"},
        {"music",
         [](auto& fx) {
             // Music is looked up with a fixed .ogg extension, unlike the effects in the next
             // case, where any extension will do.
             editJson(fx, S + "Story/EP_PROLOGUE.json", [](Value& v) { v[0]["SOUND"]["BGM"] = "SILENCE"; });
         },
         story + ": row 1 (INDEX 1): music 'SILENCE' not found (bundle bgm, Sounds/BGM/SILENCE.ogg)"},
        {"sound effect by stem",
         [](auto& fx) {
             editJson(fx, S + "Story/EP_PROLOGUE.json", [](Value& v) { v[0]["SOUND"]["SFX"] = "GONG"; });
         },
         story + ": row 1 (INDEX 1): sound effect 'GONG' not found (bundle sfx, Sounds/SFX/GONG.*)"},
        {"face",
         [](auto& fx) {
             // The character number and the face number together make the path: character 1 with
             // face 7 gives Char_1/face_7.png.
             editJson(fx, S + "Story/EP_PROLOGUE.json", [](Value& v) { v[1]["CHARACTER"]["FACE"] = 7; });
         },
         story + ": row 2 (INDEX 2): character 1 face 7 not found (bundle character, "
                 "Textures/Character/Char_1/face_7.png)"},
        {"emotion",
         [](auto& fx) {
             // The sprite name is built from the number, so EMOTION 4 asks for 'Emotion4_1'.
             editJson(fx, S + "Story/EP_PROLOGUE.json", [](Value& v) { v[1]["CHARACTER"]["EMOTION"] = 4; });
         },
         story + ": row 2 (INDEX 2): EMOTION 4 has no sprite 'Emotion4_1' in the Emotion atlas"},
        {"video", [](auto& fx) { fx.remove("bundles/illust/Textures/Illust/vid_waves.video.json"); },
         story +
             ": row 6 (INDEX 6): video 'vid_waves' not found (bundle illust, Textures/Illust/vid_waves.mp4)"},
        {"speaker text",
         [](auto& fx) {
             editJson(fx, S + "Story/EP_PROLOGUE.json", [](Value& v) { v[0]["SCRIPT"]["NAME_CODE"] = 7; });
         },
         story + ": row 1 (INDEX 1): speaker NAME_CODE 7 has no text in Scripts/STRING_SERVER"},
        {"row gap",
         [](auto& fx) { editJson(fx, S + "Story/EP_PROLOGUE.json", [](Value& v) { v.erase(3); }); },
         story +
             ": INDEX 5: rows jump from INDEX 3 to 5: the episode would end at the gap (INDEX 4 missing)"},
        {"group without options",
         [](auto& fx) { editJson(fx, S + "SELECT.json", [](Value& v) { v = Value::array(); }); },
         story + ": row 2 (INDEX 2): choice group 1001 has no options in Scripts/SELECT"},
        {"button row missing",
         [](auto& fx) { editJson(fx, S + "SELECT.json", [](Value& v) { v[1]["BUTTON_INDEX"] = 40; }); },
         story + ": row 2 (INDEX 2): choice group 1001 option 10012: BUTTON_INDEX 40 names no row"},
        {"label without branch number",
         [](auto& fx) {
             // v[4] is row 5, the label of option 10012. The problem is still placed at row 2,
             // where the choice is offered, and names the label row in its text.
             editJson(fx, S + "Story/EP_PROLOGUE.json", [](Value& v) { v[4]["SCRIPT"]["SELECT_TYPE"] = 0; });
         },
         story + ": row 2 (INDEX 2): choice group 1001 option 10012: label row 5 has SELECT_TYPE 0; a branch "
                 "needs its own non-zero number"},
        {"two options one branch",
         [](auto& fx) {
             // Rows 5 and 6 change together, so they still share one number and the only thing
             // wrong is that 1 already belongs to option 10011.
             editJson(fx, S + "Story/EP_PROLOGUE.json", [](Value& v) {
                 v[4]["SCRIPT"]["SELECT_TYPE"] = 1;
                 v[5]["SCRIPT"]["SELECT_TYPE"] = 1;
             });
         },
         story + ": row 2 (INDEX 2): choice group 1001 option 10012: SELECT_TYPE 1 is also the branch of "
                 "option 10011"},
        {"review choice table",
         [](auto& fx) { editJson(fx, S + "Review/SELECT.json", [](Value& v) { v = Value::array(); }); },
         "content/" + S +
             "Story/Review/EP_PROLOGUE.json: row 2 (INDEX 2): choice group 1001 has no options in "
             "Scripts/Review/SELECT"},
        {"review script", [](auto& fx) { fx.remove(S + "Story/Review/EP_END.json"); },
         direction + ": row 2 (INDEX 101): script Scripts/Story/Review/EP_END.json not found"},
        {"scene without entry",
         [](auto& fx) {
             // v[1] is the entry for scene 1. Moving it to scene 2 leaves nothing at scene 1,
             // while the story line still leads there.
             editJson(fx, S + "DIRECTION_SEQ.json", [](Value& v) { v[1]["SCENE_NUMBER"]["CURRENT"] = 2; });
         },
         direction + ": scene 1: is reached but has no entry: a player there finds no episode"},
        {"scene only with conditions",
         [](auto& fx) {
             // The outer braces are the list that array() takes and the next pair is one condition
             // object, so IF becomes an array with a single condition. Scene 1 then has no entry
             // that is open to every player.
             editJson(fx, S + "DIRECTION_SEQ.json", [](Value& v) {
                 v[1]["IF"] = Value::array({{{"NEED_TYPE", 1}, {"NEED_INDEX", 1}, {"NEED_QTY", 5}}});
             });
         },
         direction + ": scene 1: has no entry without conditions and no Special entry: a player who meets no "
                     "condition finds no episode"},
        {"chain loop",
         [](auto& fx) {
             // Scene 1 now names itself as the next scene, so the walk goes 1, 1, 1 and never gets
             // back to 0.
             editJson(fx, S + "DIRECTION_SEQ.json", [](Value& v) { v[1]["SCENE_NUMBER"]["NEXT"] = 1; });
         },
         direction + ": scene 1: never leads back to scene 0: the story line would not end"},
        {"prologue first",
         [](auto& fx) { editJson(fx, S + "DIRECTION_SEQ.json", [](Value& v) { std::swap(v[0], v[1]); }); },
         direction + ": row 1 (INDEX 101): the first entry must be the Prologue (TYPE 0, INDEX 100) at "
                     "SCENE_NUMBER.CURRENT 0"},
        {"condition character",
         [](auto& fx) {
             // With NEED_TYPE 4 the check reads NEED_INDEX as a character number, so 9 has to
             // exist in the CHARACTER table.
             editJson(fx, S + "DIRECTION_SEQ.json", [](Value& v) {
                 v[0]["IF"] = Value::array({{{"NEED_TYPE", 4}, {"NEED_INDEX", 9}}});
             });
         },
         direction + ": row 1 (INDEX 100): condition names character 9, which Scripts/CHARACTER lacks"},
        {"replay picture",
         [](auto& fx) {
             editJson(fx, S + "CHARACTER.json",
                      [](Value& v) { v[0]["REPLAY"][0]["IMAGE_NAME"] = "il_lost"; });
         },
         "content/" + S +
             "CHARACTER.json: row 1 (INDEX 1): replay illustration 'il_lost' not found (bundle illust, "
             "Textures/Illust/il_lost.png)"},
        {"item icon",
         [](auto& fx) {
             // The new 201.svg makes sure the atlas still holds a sprite once 200 is gone, so the
             // case is about a missing sprite and not about an empty atlas.
             fx.remove("bundles/atlas/Atlas/Item.atlas/200.svg");
             fx.writeText("bundles/atlas/Atlas/Item.atlas/201.svg", "<svg width=\"4\" height=\"4\"/>");
         },
         "content/" + S + "ITEM.json: row 1: sprite '200' missing from the Item atlas"},
        {"choice price item",
         [](auto& fx) { editJson(fx, S + "SELECT.json", [](Value& v) { v[1]["PAY"]["NEED_INDEX"] = 211; }); },
         "content/" + S + "SELECT.json: row 2: PAY.NEED_INDEX 211 is not in Scripts/ITEM"},
        {"duplicate option id",
         [](auto& fx) { editJson(fx, S + "SELECT.json", [](Value& v) { v[1]["SELECT_INDEX"] = 10011; }); },
         "content/" + S + "SELECT.json: row 2: SELECT_INDEX 10011 repeats; it must be unique in the game"},
        {"mission picture",
         [](auto& fx) {
             editJson(fx, S + "MISSION.json", [](Value& v) { v[1]["IMAGE_NAME"] = "mission_far"; });
         },
         "content/" + S +
             "MISSION.json: row 2 (INDEX 2): mission picture 'mission_far' not found (bundle mission, "
             "Textures/Mission/mission_far.png)"},
        {"missing table", [](auto& fx) { fx.remove(S + "TUTORIAL.json"); },
         "content/" + S + "TUTORIAL.json: missing"},
        {"wrong field type",
         [](auto& fx) { editJson(fx, S + "ITEM.json", [](Value& v) { v[0]["ITEM_DESC"] = "3200"; }); },
         "content/" + S + "ITEM.json: row 1: ITEM_DESC must be a number"},
        {"local text",
         [](auto& fx) { editJson(fx, "package/Scripts/STRING_LOCAL.json", [](Value& v) { v.erase(2); }); },
         "content/package/Scripts/STRING_LOCAL.json: text 1035 missing (shown before the download)"},
        {"empty bundle", [](auto& fx) { fx.remove("bundles/share/Textures"); },
         "content/bundles/share: is empty: ship at least one file"},
        {"svg without size",
         [](auto& fx) {
             // A viewBox alone is not accepted as a size; width and height must both be written on
             // the element.
             fx.writeText("bundles/bg/Textures/BG/bg_harbor.svg",
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 4\"/>");
         },
         "content/bundles/bg/Textures/BG/bg_harbor.svg: the <svg> element needs width and height in pixels"},
        {"svg outside file",
         [](auto& fx) {
             // Width and height are given, so the size rule is met and only the href is left to
             // report.
             fx.writeText("bundles/bg/Textures/BG/bg_harbor.svg",
                          "<svg width=\"4\" height=\"4\"><image href=\"/etc/x.png\"/></svg>");
         },
         "content/bundles/bg/Textures/BG/bg_harbor.svg: refers to an outside file '/etc/x.png'; embed it "
         "instead"},
        {"sound recipe",
         [](auto& fx) {
             // The text is valid JSON with its usual fields, so the note name alone is wrong.
             // Positions inside a recipe count from 0, as in tracks[0].notes[0], unlike table
             // rows.
             fx.writeText("bundles/sfx/Sounds/SFX/BELL.sound.json",
                          "{\"format\":\"wav\",\"tracks\":[{\"notes\":[{\"wave\":\"sine\",\"note\":\"H4\","
                          "\"dur\":1}]}]}");
         },
         "content/bundles/sfx/Sounds/SFX/BELL.sound.json: tracks[0].notes[0]: 'H4' is not a note name like "
         "C4, F#3 or Bb5"},
        {"video layer escapes",
         [](auto& fx) {
             // The recipe lies four folders below content, so four steps up reach content, the
             // fifth the copy's base folder and the sixth the temporary directory. The message
             // quotes the path as written, not as resolved.
             editJson(fx, "bundles/illust/Textures/Illust/vid_waves.video.json",
                      [](Value& v) { v["layers"][0]["image"] = "../../../../../../pack.json"; });
         },
         "content/bundles/illust/Textures/Illust/vid_waves.video.json: layer '../../../../../../pack.json' "
         "is outside the content folder"},
        {"two sources one output",
         [](auto& fx) { fx.writeText("bundles/bg/Textures/BG/bg_harbor.png", "x"); },
         "content/bundles/bg/Textures/BG/bg_harbor.svg: makes 'Textures/BG/bg_harbor.png', which "
         "content/bundles/bg/Textures/BG/bg_harbor.png makes too"},
        {"border without sprite",
         [](auto& fx) {
             // A border file belongs to the sprite with the same stem, so bt_blue.border.json
             // needs a bt_blue sprite in the same atlas.
             fx.writeText("bundles/atlas/Atlas/Common32.atlas/bt_blue.border.json", "{\"left\":1}");
         },
         "content/bundles/atlas/Atlas/Common32.atlas/bt_blue.border.json: no sprite 'bt_blue' for this "
         "border"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the edits from adding up.
        FixtureCopy fx("good");
        c.breakIt(fx);
        auto lines = checkLines(fx);
        // One matching line is enough; others are allowed, since one broken file may cause more
        // than one problem.
        bool found = false;
        // rfind with position 0 can only match at the start of a line, so the expected text must
        // begin the line, and anything after it is accepted.
        for (const auto& l : lines)
            found |= l.rfind(c.expected, 0) == 0;
        // Collected only for the failure message, so a changed wording can be compared at once.
        std::string all;
        for (const auto& l : lines)
            all += "\n  " + l;
        EXPECT_TRUE(found) << c.name << ": expected\n  " << c.expected << "\ngot:" << all;
    }
}
