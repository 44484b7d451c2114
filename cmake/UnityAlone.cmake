# The sanitizer preset joins each target's sources into unity files (a third less compile time). These files
# are compiled on their own there: each defines a file-local name that another file of its target defines too
# (the fuzz replay main declares a weak function its target defines). A new clash shows as a redefinition
# error in `./dev test --sanitize` only: add the file here.
set(STORY_UNITY_ALONE
    fuzz/replay_main.cpp
    app/tour/stops_attendance.cpp
    app/tour/stops_diary.cpp
    app/tour/stops_diary_ending.cpp
    app/tour/stops_diary_memory.cpp
    app/tour/stops_lobby.cpp
    app/tour/stops_mail.cpp
    app/tour/stops_privacy.cpp
    app/tour/stops_reading.cpp
    app/tour/stops_setting.cpp
    app/tour/stops_shop.cpp
    app/tour/stops_wardrobe.cpp
    engine/core/main_thread.cpp
    game/screens/title/ui_character_popup.cpp
    game/screens/title/ui_title.cpp
    game/tables/localization_settings.cpp
    tests/engine/bundle/hostile_archive_test.cpp
    tests/engine/gfx/frame_signature_test.cpp
    tests/engine/ui/label_text_test.cpp
    tests/engine/ui/markup_test.cpp
    tests/engine/ui/text_layout_test.cpp
    tests/game/stage/background_effects_test.cpp
    tests/game/stage/illust_test.cpp
    tests/game/stage/screen_effect_test.cpp
    tests/game/story/script_player_test.cpp
    tests/tools/storypack/source_tree_test.cpp
    tools/storypack/check/table_checks.cpp)
