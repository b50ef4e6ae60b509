"""The lines of the report."""

import statistics

MEGABYTE = 1_000_000


def medians(runs):
    """The median of each figure, of runs that all map the same names to figures."""
    return {name: statistics.median(run[name] for run in runs) for name in runs[0]}


def row(label, *cells, note=""):
    return f"  {label:<34}{''.join(f'{cell:>11}' for cell in cells)}   {note}".rstrip()


def verdict(figure, goal, unit=""):
    return f"goal {goal}{unit}: {'reached' if figure <= goal else 'MISSED'}"
