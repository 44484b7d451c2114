"""The tutorial table: the tour's steps over the lobby, in order. Positions are the lobby's design units
(720 x 1280, origin in the middle): MOUSE is the hand (direction 1 up, 2 down, 3 left, 4 right, 0 none),
TALK_BOX the bubble (0, 0 = none), TARGET_POS the control lifted above the dimmed layer (0, 0 = none);
IS_RATIO scales the hand's y with a taller screen. TYPE 1 raises the lobby character instead."""

# TYPE, text, hand (direction, x, y), bubble (x, y), target (x, y), IS_RATIO
STEPS = [
    (1, 5001, (0, 0, 0), (0, 380), (0, 0), False),
    # The story button, bottom right above the navigation bar.
    (0, 5002, (2, 220, -205), (0, -20), (220, -330), True),
    # The mail button, top left under the top bar.
    (0, 5003, (3, -180, 470), (60, 290), (-290, 470), True),
    # The wardrobe button of the navigation bar.
    (0, 5004, (2, -144, -465), (0, -300), (-144, -580), True),
    # The gems of the top bar.
    (0, 5005, (1, 130, 480), (0, 320), (130, 590), True),
    (0, 5006, (0, 0, 0), (0, 60), (0, 0), False),
]

ROWS = [{"TYPE": kind, "STRING_INDEX": key,
         "MOUSE": {"DIRECTION": mouse[0], "X": mouse[1], "Y": mouse[2]},
         "TALK_BOX": {"X": box[0], "Y": box[1]}, "TARGET_POS": {"X": target[0], "Y": target[1]},
         "IS_RATIO": ratio}
        for kind, key, mouse, box, target, ratio in STEPS]
