"""The soak's memory band: a leak fails it, growth that follows the army's high water does not."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import soak  # noqa: E402


SANITIZER_DAY_RSS = [112.3, 114.9, 121.5, 126.3, 128.5, 130.0, 130.9, 131.7, 132.7, 133.3, 133.7,
                     133.9, 134.2, 134.2, 134.3, 134.3, 134.3, 134.4, 134.4, 134.4, 134.4, 134.7,
                     134.7, 134.9]
SANITIZER_DAY_PEAKS = [225, 363, 633, 655, 662, 674, 689, 684, 695, 688, 686, 684, 685, 686, 688,
                       684, 688, 685, 682, 687, 691, 693, 689, 686]


class BandTest(unittest.TestCase):
    CASES = [
        # (what, rss per hour, units peak per hour, passes)
        ("flat memory, flat army", [30, 30.5, 29.8, 30.2], [200, 210, 205, 200], True),
        ("a leak: memory climbs while the army stays", [30, 32, 34, 36, 38, 40],
         [500, 500, 500, 500, 500, 500], False),
        ("memory follows the army to its high water, then stays",
         [25, 29, 30, 38, 38.3, 38.1, 38.5, 38.2], [203, 591, 708, 1147, 1100, 1120, 1090, 1130],
         True),
        ("a leak after the army's high water", [25, 29, 38, 38.5, 40, 42, 44, 46],
         [200, 600, 1100, 1100, 1100, 1100, 1100, 1100], False),
        ("memory that falls out of the band", [40, 40, 30, 30], [300, 300, 300, 300], False),
        ("an army that grows to the end cannot tell growth from a leak", [25, 28, 31, 34, 37],
         [200, 300, 400, 500, 600], False),
        ("summaries without peaks, a leak", [30, 33, 36], [], False),
        # A sanitizer run of 24 game hours: the army's hourly peak is at 91% of its high water
        # in hour 3 and memory follows its last tenth until hour 9, then stays within 1.7%.
        ("memory follows the army's last tenth, then stays", SANITIZER_DAY_RSS,
         SANITIZER_DAY_PEAKS, True),
        ("the same day with a leak of 0.6 MB an hour from hour 9",
         SANITIZER_DAY_RSS[:9] + [mb + 0.6 * h for h, mb in enumerate(SANITIZER_DAY_RSS[9:], 1)],
         SANITIZER_DAY_PEAKS, False),
    ]

    def test_cases(self):
        for what, rss, peaks, passes in self.CASES:
            with self.subTest(what):
                failures, _ = soak.check_band(rss, peaks, 0.10)
                self.assertEqual(not failures, passes, failures)

    def test_band_starts_where_the_army_reached_its_high_water(self):
        self.assertEqual(soak.band_start([203, 591, 708, 1147, 1100, 1130], 0.10), 3)
        # Within half the tolerance of the high water counts as reached, and no further.
        self.assertEqual(soak.band_start([1000, 1050, 1090], 0.10), 1)
        self.assertEqual(soak.band_start(SANITIZER_DAY_PEAKS, 0.10), 4)

    def test_one_sample_has_no_band(self):
        self.assertEqual(soak.check_band([30], [200], 0.10), ([], None))


if __name__ == "__main__":
    unittest.main()
