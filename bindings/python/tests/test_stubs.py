"""_orvaneui.pyi names what the module registers: the module's names in
registration order and each class's members; the examples and the tests'
shared code type-check against them (mypy --strict)."""

import ast
import keyword
import os
import subprocess
import sys

import pytest

import _orvaneui as o

STUBS = os.path.join(os.path.dirname(o.__file__), "_orvaneui.pyi")

# What pybind11 puts on every class or enum, which stubs do not restate.
GENERATED = {"__doc__", "__module__", "_pybind11_conduit_v1_", "__entries"}


def stub_tree():
    with open(STUBS, encoding="utf-8") as f:
        return ast.parse(f.read(), STUBS)


def is_overload(node):
    return any(isinstance(d, ast.Name) and d.id == "overload" for d in getattr(node, "decorator_list", []))


def defined_names(body):
    names = []
    for node in body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            # The overloads of one method follow each other and name it once.
            if is_overload(node) and names and names[-1] == node.name:
                continue
            names.append(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.append(node.target.id)
    return names


def stub_classes():
    return {node.name: node for node in stub_tree().body if isinstance(node, ast.ClassDef)}


def runtime_members(cls):
    names = set(vars(cls)) - GENERATED
    # A class without a constructor carries pybind11's refusing __init__.
    if (cls.__init__.__doc__ or "").find("__init__(") < 0:
        names.discard("__init__")
    # A member named like a keyword ("None") cannot be written in a stub.
    return {n for n in names if not keyword.iskeyword(n)}


def test_module_names_in_registration_order():
    runtime = [k for k in vars(o) if not k.startswith("__") or k == "__version__"]
    assert defined_names(stub_tree().body) == runtime


@pytest.mark.parametrize("name", sorted(stub_classes()))
def test_class_members(name):
    stub = stub_classes()[name]
    stubbed = defined_names(stub.body)
    assert len(stubbed) == len(set(stubbed)), "a name twice"
    assert set(stubbed) == runtime_members(getattr(o, name))


def test_every_function_states_its_result():
    for node in ast.walk(stub_tree()):
        if isinstance(node, ast.FunctionDef):
            assert node.returns is not None, node.name


def test_overloads_match_the_runtime_overloads():
    for cls in stub_classes().values():
        counts = {}
        for node in cls.body:
            if isinstance(node, ast.FunctionDef) and is_overload(node):
                counts[node.name] = counts.get(node.name, 0) + 1
        for name, count in counts.items():
            doc = getattr(getattr(o, cls.name), name).__doc__
            assert doc.startswith(f"{name}(*args, **kwargs)\nOverloaded function.")
            assert sum(line.startswith(f"{i}. {name}(") for i in range(1, count + 2) for line in doc.splitlines()) \
                == count, (cls.name, name)


def test_the_examples_and_the_tests_shared_code_type_check_against_the_stubs():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
    files = [os.path.join(root, "examples", "python", name) for name in ("hello.py", "widgets.py")]
    files.append(os.path.join(os.path.dirname(__file__), "app_support.py"))
    env = dict(os.environ, MYPYPATH=os.path.dirname(STUBS))
    done = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--cache-dir", os.devnull, *files],
                          capture_output=True, text=True, env=env, timeout=300)
    assert done.returncode == 0, done.stdout + done.stderr
