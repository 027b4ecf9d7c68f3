"""The module _orvaneui as imported: attributes, module functions, the order
of registration and the refusal of other interpreters."""

import glob
import os
import pydoc
import subprocess
import sys

import pytest

import _orvaneui as o

# Module attributes after import, in registration order; later families append.
REGISTERED = [
    "__version__",
    "version", "native_backend", "_tavrin_available", "_tavrin_apply",
    "tools_listen", "tools_active", "tools_port", "tools_shutdown",
    "Color", "Size", "Rect", "Point", "DomHandle",
    "MouseButton", "Key", "EventType", "Event", "DispatchResult", "HoverInfo",
    "Document",
    "Dock", "DockCorner", "DockPlacement", "DockLayout", "DockHandle", "DockLocation",
    "ViewTheme", "WidgetKind", "DocumentScript", "RemotePatchOp", "RemotePatch", "RemotePatchQueue",
    "Axis", "SelectMod", "DropPos", "IndexSelection", "VirtualListProvider", "VirtualTreeProvider",
    "VirtualListOptions",
    "WidgetRef",
    "View",
    "ComponentValidity", "Button", "Checkbox", "TextField", "Dropdown", "Slider", "ColorField", "DockPanel",
    "Foldout",
    "App",
]


def run_python(executable, code):
    return subprocess.run([executable, "-c", code], capture_output=True, text=True, timeout=120)


def test_attributes_and_plain_functions():
    assert o.__doc__ == "OrvaneUI Python bindings"
    assert o.__version__ == "0.0.1"
    assert o.version() == "0.4.0"
    assert o.native_backend() == "sokol"
    assert o._tavrin_available() is True


def test_registration_order_is_the_module_dict_order():
    names = [k for k in vars(o) if not k.startswith("__") or k == "__version__"]
    assert names == REGISTERED


def test_tavrin_apply_without_app_is_a_missing_native_reference():
    with pytest.raises(RuntimeError) as info:
        o._tavrin_apply(None)
    assert str(info.value) == ""


def test_tavrin_apply_takes_only_an_app():
    for wrong in (o.Color(), 1, "app"):
        with pytest.raises(TypeError, match="incompatible function arguments"):
            o._tavrin_apply(wrong)
    with pytest.raises(TypeError):
        o._tavrin_apply()


@pytest.fixture
def tools_dir(tmp_path, monkeypatch):
    monkeypatch.setenv("TMPDIR", str(tmp_path))
    yield tmp_path / "orvaneui-tools"
    o.tools_shutdown()


def test_tools_server_starts_once_and_stops(tools_dir):
    assert not o.tools_active() and o.tools_port() == 0
    assert o.tools_listen() is True
    port = o.tools_port()
    assert port != 0 and o.tools_active()
    discovery = tools_dir / ("%d.json" % os.getpid())
    assert discovery.exists()
    # Idempotent: a running server stays as it is, whatever the port.
    assert o.tools_listen() is True
    assert o.tools_listen(port=port + 1) is True
    assert o.tools_port() == port
    o.tools_shutdown()
    assert not o.tools_active() and o.tools_port() == 0
    assert not discovery.exists()
    o.tools_shutdown()  # nothing to stop


@pytest.mark.parametrize("args, kwargs", [
    ((2**31,), {}),       # out of the 32-bit range: refused, never wrapped
    ((-2**31 - 1,), {}),
    ((1.0,), {}),
    (("0",), {}),
    ((None,), {}),
    ((0, 1), {}),
    ((), {"prt": 0}),
    ((0,), {"port": 0}),
])
def test_tools_listen_mismatch_runs_nothing(tools_dir, args, kwargs):
    with pytest.raises(TypeError) as info:
        o.tools_listen(*args, **kwargs)
    assert str(info.value).startswith(
        "tools_listen(): incompatible function arguments. The following argument types are supported:\n"
        "    1. (port: ")
    assert "\nInvoked with: " in str(info.value)
    assert not o.tools_active()


def test_tools_listen_reports_an_unusable_port(tools_dir):
    assert o.tools_listen(70000) is False
    assert o.tools_listen(-1) is False
    assert not o.tools_active()


def test_help_shows_docstring_and_default():
    text = pydoc.render_doc(o.tools_listen, renderer=pydoc.plaintext)
    assert ("Start the orvanetools protocol server (idempotent). port=0 binds an ephemeral port; "
            "discovery/auth via the temp-dir session file.") in text
    assert "tools_listen(port: typing.SupportsInt | typing.SupportsIndex = 0) -> bool" in text
    for name in ("version", "native_backend", "_tavrin_available", "tools_active", "tools_port", "tools_shutdown"):
        assert getattr(o, name).__doc__.count("\n") <= 1, name  # the signature line alone


def test_subinterpreter_is_refused():
    # Before and after the main interpreter imported the module.
    code = (
        "import _xxsubinterpreters as s\n"
        "def attempt():\n"
        "    i = s.create()\n"
        "    try:\n"
        "        s.run_string(i, 'import _orvaneui')\n"
        "    except s.RunFailedError as e:\n"
        "        print(e)\n"
        "    s.destroy(i)\n"
        "attempt()\n"
        "import _orvaneui\n"
        "attempt()\n"
        "print(_orvaneui.Color(1))\n"
    )
    result = run_python(sys.executable, code)
    assert result.returncode == 0, result.stderr
    refusal = "<class 'ImportError'>: module _orvaneui does not support loading in subinterpreters"
    assert result.stdout == "%s\n%s\nColor(r=1, g=0, b=0, a=255)\n" % (refusal, refusal)


def python_3_12():
    """A CPython 3.12 on this machine, if any (it resolves every symbol the
    module uses, so the entry point's own check is what refuses)."""
    candidates = (glob.glob("/usr/bin/python3.*") + glob.glob("/usr/local/bin/python3.*")
                  + glob.glob(os.path.expanduser("~/.pyenv/versions/3.*/bin/python3")))
    for path in sorted(candidates):
        if not os.access(path, os.X_OK) or path.endswith("-config"):
            continue
        check = run_python(path, "import sys; print(sys.version_info[1])")
        if check.returncode == 0 and check.stdout == "12\n":
            return path
    return None


def test_python_3_12_is_refused():
    other = python_3_12()
    if other is None:
        pytest.skip("no Python 3.12 here")
    code = (
        "import importlib.machinery as m, importlib.util as u, sys\n"
        "loader = m.ExtensionFileLoader('_orvaneui', %r)\n"
        "try:\n"
        "    loader.create_module(u.spec_from_loader('_orvaneui', loader))\n"
        "except ImportError as e:\n"
        "    print(e)\n"
        "print(sys.version)\n"
    ) % (o.__file__,)
    result = run_python(other, code)
    assert result.returncode == 0, result.stderr
    message, version = result.stdout.split("\n")[:2]
    assert message == ("Python version mismatch: module was compiled for Python 3.11, but the interpreter "
                       "version is incompatible: %s." % version)
