"""Fixtures shared by the module's pytest files."""

import sys

import pytest


@pytest.fixture
def unraisable():
    """The unraisable reports made while the test runs, as (exception type,
    message, object), the object as given (a callback's label)."""
    return []


# Inside pytest's own unraisable catcher, which replaces the hook for every
# phase of a test: the recorder is installed for the test's call alone.
@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_call(item):
    reports = item.funcargs.get("unraisable")
    if reports is None:
        yield
        return
    previous = sys.unraisablehook
    sys.unraisablehook = lambda u: reports.append((u.exc_type, str(u.exc_value), u.object))
    try:
        yield
    finally:
        sys.unraisablehook = previous
