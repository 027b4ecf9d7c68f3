"""OrvaneUI Python bindings"""

# Type stubs of the extension module _orvaneui: every registered name, in
# registration order (tests/test_stubs.py compares them with the module).
# Every native call holds the interpreter lock.

from typing import ClassVar

__version__: str

def version() -> str: ...
def native_backend() -> str: ...
def _tavrin_available() -> bool: ...
def _tavrin_apply(app: object) -> None: ...  # app: an App (bound later); None raises RuntimeError
def tools_listen(port: int = 0) -> bool:
    """Start the orvanetools protocol server (idempotent). port=0 binds an ephemeral port; discovery/auth via the temp-dir session file."""
def tools_active() -> bool: ...
def tools_port() -> int: ...
def tools_shutdown() -> None: ...

# Value types: each owns its value; none compares by value.

class Color:
    r: int  # 0..255
    g: int
    b: int
    a: int
    def __init__(self, r: int = 0, g: int = 0, b: int = 0, a: int = 255) -> None: ...  # keeps the low 8 bits
    def __repr__(self) -> str: ...

class Size:
    width: int
    height: int
    def __init__(self, width: int = 0, height: int = 0) -> None: ...
    def __repr__(self) -> str: ...

class Rect:
    x: int
    y: int
    w: int
    h: int
    def __init__(self, x: int = 0, y: int = 0, w: int = 0, h: int = 0) -> None: ...
    def __repr__(self) -> str: ...

class Point:
    """Integer point in OrvaneUI CSS/layout coordinates."""

    x: int
    y: int
    def __init__(self, x: int = 0, y: int = 0) -> None: ...
    def __repr__(self) -> str: ...

class DomHandle:
    """Opaque weak handle to a native DOM node. It never owns the node; check Document.weak_handle_valid(handle) before relying on it."""

    def __init__(self) -> None: ...
    @property
    def document_id(self) -> int: ...
    @property
    def node_slot(self) -> int: ...
    @property
    def generation(self) -> int: ...
    def __bool__(self) -> bool: ...

# Input types. Enums compare equal only to members of the same enum.

class MouseButton:
    """Mouse button carried by MouseDown/MouseUp events."""

    Left: ClassVar[MouseButton]
    Right: ClassVar[MouseButton]
    Middle: ClassVar[MouseButton]
    __members__: ClassVar[dict[str, MouseButton]]
    def __init__(self, value: int) -> None: ...
    @property
    def name(self) -> str: ...
    @property
    def value(self) -> int: ...
    def __int__(self) -> int: ...
    def __index__(self) -> int: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    def __hash__(self) -> int: ...
    def __getstate__(self) -> int: ...
    def __setstate__(self, state: int, /) -> None: ...
    def __repr__(self) -> str: ...
    def __str__(self) -> str: ...

class Key:
    """Portable non-text key code. Printable text arrives as TextInput."""

    Unknown: ClassVar[Key]
    Escape: ClassVar[Key]
    Tab: ClassVar[Key]
    Enter: ClassVar[Key]
    Backspace: ClassVar[Key]
    Delete: ClassVar[Key]
    ArrowLeft: ClassVar[Key]
    ArrowRight: ClassVar[Key]
    ArrowUp: ClassVar[Key]
    ArrowDown: ClassVar[Key]
    Home: ClassVar[Key]
    End: ClassVar[Key]
    A: ClassVar[Key]
    B: ClassVar[Key]
    C: ClassVar[Key]
    D: ClassVar[Key]
    E: ClassVar[Key]
    F: ClassVar[Key]
    G: ClassVar[Key]
    H: ClassVar[Key]
    I: ClassVar[Key]
    J: ClassVar[Key]
    K: ClassVar[Key]
    L: ClassVar[Key]
    M: ClassVar[Key]
    N: ClassVar[Key]
    O: ClassVar[Key]
    P: ClassVar[Key]
    Q: ClassVar[Key]
    R: ClassVar[Key]
    S: ClassVar[Key]
    T: ClassVar[Key]
    U: ClassVar[Key]
    V: ClassVar[Key]
    W: ClassVar[Key]
    X: ClassVar[Key]
    Y: ClassVar[Key]
    Z: ClassVar[Key]
    Digit0: ClassVar[Key]
    Digit1: ClassVar[Key]
    Digit2: ClassVar[Key]
    Digit3: ClassVar[Key]
    Digit4: ClassVar[Key]
    Digit5: ClassVar[Key]
    Digit6: ClassVar[Key]
    Digit7: ClassVar[Key]
    Digit8: ClassVar[Key]
    Digit9: ClassVar[Key]
    Space: ClassVar[Key]
    Minus: ClassVar[Key]
    Equal: ClassVar[Key]
    BracketLeft: ClassVar[Key]
    BracketRight: ClassVar[Key]
    __members__: ClassVar[dict[str, Key]]
    def __init__(self, value: int) -> None: ...
    @property
    def name(self) -> str: ...
    @property
    def value(self) -> int: ...
    def __int__(self) -> int: ...
    def __index__(self) -> int: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    def __hash__(self) -> int: ...
    def __getstate__(self) -> int: ...
    def __setstate__(self, state: int, /) -> None: ...
    def __repr__(self) -> str: ...
    def __str__(self) -> str: ...

class EventType:
    """Event kind accepted by App.dispatch and Document.dispatch."""

    # The member "None" (0) cannot be named in Python source: getattr(EventType, "None").
    MouseMove: ClassVar[EventType]
    MouseDown: ClassVar[EventType]
    MouseUp: ClassVar[EventType]
    MouseWheel: ClassVar[EventType]
    KeyDown: ClassVar[EventType]
    KeyUp: ClassVar[EventType]
    TextInput: ClassVar[EventType]
    Resize: ClassVar[EventType]
    FocusLost: ClassVar[EventType]
    FocusGained: ClassVar[EventType]
    Composition: ClassVar[EventType]
    __members__: ClassVar[dict[str, EventType]]
    def __init__(self, value: int) -> None: ...
    @property
    def name(self) -> str: ...
    @property
    def value(self) -> int: ...
    def __int__(self) -> int: ...
    def __index__(self) -> int: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    def __hash__(self) -> int: ...
    def __getstate__(self) -> int: ...
    def __setstate__(self, state: int, /) -> None: ...
    def __repr__(self) -> str: ...
    def __str__(self) -> str: ...

class Event:
    """Value object used to drive OrvaneUI from tests, custom hosts, or Python-native event loops."""

    type: EventType
    pos: Point  # reads as a view into the event, keeping it alive
    button: MouseButton
    wheel_dx: float  # single precision
    wheel_dy: float
    key: Key
    key_code: int
    text: str  # set from str, bytes or bytearray; read as strict UTF-8
    composition_cursor: int
    composition_clause_begin: int
    composition_clause_end: int
    shift: bool
    ctrl: bool
    alt: bool
    super: bool
    def __init__(self) -> None: ...

class DispatchResult:
    """Value returned from event dispatch. It is a snapshot, not a live reference into the document."""

    @property
    def redraw_requested(self) -> bool: ...
    @property
    def invalidate_view(self) -> bool: ...
    @property
    def event_consumed(self) -> bool: ...

class HoverInfo:
    """Snapshot describing one hovered element in the DOM chain."""

    @property
    def valid(self) -> bool: ...
    @property
    def tag(self) -> str: ...
    @property
    def elem_id(self) -> str: ...
    @property
    def classes(self) -> list[str]: ...  # a new list on every read
    @property
    def attrs(self) -> list[tuple[str, str]]: ...
    @property
    def bounds(self) -> Rect: ...  # a view into the snapshot, keeping it alive
