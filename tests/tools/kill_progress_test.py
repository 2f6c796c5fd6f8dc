"""The kill test's progress check: play only moves on, however far one life takes it."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import kill_restart  # noqa: E402


def save(cycle, world, stage, money=500, orcs=0, level=0):
    text = ("test: 0 | money: %d | orc_warrior: %d | orc_archer: 0 | orc_brute: 0 | "
            "spawnRate: %d | damage: 0 | hp: 0 | speed: 0 | lootAdded: 0 | stage: %d | "
            "currentStageIndex: %d | cycle: %d | offlinePending: 0 | worldCleared: 0 | \n"
            "incomeRate: 0 | \nlt: 01/02/2027 10:57:39 | seenTime: 01/02/2027 10:57:39 | \n"
            "ads: True | utc: True | " % (money, orcs, level, world, stage, cycle))
    return kill_restart.parse_save(text)


class ProgressTest(unittest.TestCase):
    CASES = [
        # (what, save before, save after, holds)
        ("the next stage", save(0, 0, 3), save(0, 0, 4), True),
        ("the next world", save(0, 0, 9), save(0, 1, 0), True),
        ("the last world to the next cycle", save(0, 2, 9), save(1, 0, 0), True),
        # A fast life clears the third world and all of the next cycle's first.
        ("two worlds in one life, over a cycle's end", save(0, 2, 4), save(1, 1, 2), True),
        ("the stage back in the same world", save(1, 1, 5), save(1, 1, 4), False),
        ("the world back in the same cycle", save(1, 2, 0), save(1, 1, 9), False),
        ("the cycle back", save(2, 0, 0), save(1, 2, 9), False),
        ("a world past the last", save(0, 2, 9), save(0, 3, 0), False),
        ("money spent on nothing", save(0, 1, 2, money=900), save(0, 1, 3, money=400), False),
        ("money spent on an orc", save(0, 1, 2, money=900, orcs=1),
         save(0, 1, 3, money=400, orcs=2), True),
        ("a level back", save(0, 1, 2, level=3), save(0, 1, 3, level=2), False),
    ]

    def test_cases(self):
        for what, before, after, holds in self.CASES:
            with self.subTest(what):
                progress = kill_restart.Progress()
                progress.check(before)
                if holds:
                    progress.check(after)
                else:
                    with self.assertRaises(kill_restart.Broken):
                        progress.check(after)


if __name__ == "__main__":
    unittest.main()
