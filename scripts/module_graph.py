"""The module graph as the build declares it: the project's targets, their files and their links,
read from the module_graph.txt that cmake/ModuleGraph.cmake writes at configure time.

Shared by scripts/check-module-graph (the rules) and scripts/draw-module-graph (the picture)."""

import functools
import os
import re
import subprocess
import sys
import tempfile

# The layers of src/, lowest first; src/ itself (the program and the whole-show library) stands
# above them, and the folders outside src/ (tools, tests, benchmarks, fuzz harnesses) above that.
SOURCE_LAYERS = ["src/platform", "src/util", "src/effects", "src/scenes", "src/main", "src"]
OUTSIDE_LAYER = "outside src/"

# What makes a module need a GL context: linking one of these, itself or through any module it links.
GL_LIBRARIES = {"OpenGL::GL", "OpenGL::GLX", "OpenGL::OpenGL", "OpenGL::EGL", "GLEW::GLEW",
                "PkgConfig::GLU"}
CODE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
COMPILED_SUFFIXES = (".cpp", ".cc", ".c")


class GraphError(Exception):
    """The graph cannot be read or configured; the message says why."""


def split_list(value):
    """Splits a CMake list, keeping the ';' inside generator expressions."""
    items, depth, start = [], 0, 0
    for i, ch in enumerate(value):
        if value.startswith("$<", i):
            depth += 1
        elif ch == ">" and depth:
            depth -= 1
        elif ch == ";" and not depth:
            items.append(value[start:i])
            start = i + 1
    items.append(value[start:])
    return [item for item in items if item]


LINK_ONLY = re.compile(r"^\$<LINK_ONLY:([^$<>]+)>$")
BUILD_INTERFACE = re.compile(r"^\$<BUILD_INTERFACE:([^$<>]+)>$")
INSTALL_INTERFACE = re.compile(r"^\$<INSTALL_INTERFACE:.*>$")


class Link:
    def __init__(self, target, passes_usage):
        self.target = target
        self.passes_usage = passes_usage


class Target:
    def __init__(self, name):
        self.name = name
        self.properties = {}

    def values(self, prop):
        return split_list(self.properties.get(prop, ""))

    @property
    def type(self):
        return self.properties.get("TYPE", "")

    @property
    def source_dir(self):
        return self.properties.get("SOURCE_DIR", "")


class ModuleGraph:
    def __init__(self, root, targets):
        self.root = os.path.realpath(root)
        self.targets = targets
        self._usage = {}
        self.sources = {}  # real path of a listed file -> names of the targets listing it
        for target in targets.values():
            for source in target.values("SOURCES"):
                if source.startswith("$<"):
                    continue
                path = os.path.realpath(os.path.join(target.source_dir, source))
                self.sources.setdefault(path, set()).add(target.name)

    # --- links ---------------------------------------------------------------------------------

    def _read_links(self, target, prop):
        links = []
        for item in target.values(prop):
            passes_usage = True
            match = LINK_ONLY.match(item) or BUILD_INTERFACE.match(item)
            if LINK_ONLY.match(item):
                passes_usage = False
            if INSTALL_INTERFACE.match(item):
                continue
            if match:
                item = match.group(1)
            elif item.startswith("$<"):
                raise GraphError(f"{target.name}: cannot read the link {item} of {prop}")
            if item in self.targets:
                links.append(Link(item, passes_usage))
        return links

    def direct_links(self, name):
        """The project targets a target links itself (an interface library: those it hands on)."""
        target = self.targets[name]
        prop = "INTERFACE_LINK_LIBRARIES" if target.type == "INTERFACE_LIBRARY" else "LINK_LIBRARIES"
        return [link.target for link in self._read_links(target, prop)]

    def public_links(self, name):
        """The project targets whose headers a target hands on to those that link it."""
        target = self.targets[name]
        return [link.target for link in self._read_links(target, "INTERFACE_LINK_LIBRARIES")
                if link.passes_usage]

    def all_link_items(self, name):
        """Everything a target links, project targets and outside libraries, in any way."""
        target = self.targets[name]
        items = []
        for prop in ("LINK_LIBRARIES", "INTERFACE_LINK_LIBRARIES"):
            for item in target.values(prop):
                match = LINK_ONLY.match(item) or BUILD_INTERFACE.match(item)
                items.append(match.group(1) if match else item)
        return list(dict.fromkeys(items))

    @functools.lru_cache(maxsize=None)
    def needs_gl(self, name, _seen=frozenset()):
        """Whether a target links a GL library, itself or through any target it links."""
        for item in self.all_link_items(name):
            if item in GL_LIBRARIES:
                return True
            if item in self.targets and item not in _seen and self.needs_gl(item, _seen | {name}):
                return True
        return False

    def usage(self, name):
        """A target and what it hands on, transitively, as CMake propagates usage requirements."""
        if name not in self._usage:
            self._usage[name] = {name}
            for linked in self.public_links(name):
                self._usage[name] |= self.usage(linked)
        return self._usage[name]

    @functools.lru_cache(maxsize=None)
    def reach(self, name):
        """The targets whose headers a target's own files may include: itself, what it links and
        what those hand on, and the modules it serves itself."""
        reached = {name} | set(self.served(name))
        for linked in self.direct_links(name):
            reached |= self.usage(linked)
        return frozenset(reached)

    def served(self, name):
        return [t for t in self.targets[name].values("TMS_SERVES") if t in self.targets]

    @functools.lru_cache(maxsize=None)
    def include_dirs(self, name):
        """Where the compiler looks for a target's includes, then every other include folder of the
        tree (so that a header the target cannot reach is still found, and named)."""
        dirs = list(self.targets[name].values("INCLUDE_DIRECTORIES"))
        for other in sorted(self.reach(name) - {name}):
            dirs += self.targets[other].values("INTERFACE_INCLUDE_DIRECTORIES")
        for target in self.targets.values():
            for prop in ("INCLUDE_DIRECTORIES", "INTERFACE_INCLUDE_DIRECTORIES"):
                dirs += target.values(prop)
        return tuple(dict.fromkeys(d for d in dirs if not d.startswith("$<")))

    # --- layers --------------------------------------------------------------------------------

    def relative(self, path):
        return os.path.relpath(path, self.root)

    def layer(self, name):
        folder = self.relative(os.path.realpath(self.targets[name].source_dir))
        for layer in SOURCE_LAYERS[:-1]:
            if folder == layer or folder.startswith(layer + "/"):
                return layer
        return "src" if folder == "src" else OUTSIDE_LAYER

    @staticmethod
    def layer_rank(layer):
        return SOURCE_LAYERS.index(layer) if layer in SOURCE_LAYERS else len(SOURCE_LAYERS)

    def modules(self):
        """The targets of src/ that hold files: its libraries and the program (not the whole-show
        bundle, which only gathers the others). The picture and the architecture page show these."""
        return sorted(name for name, target in self.targets.items()
                      if self.layer(name) != OUTSIDE_LAYER and target.values("SOURCES"))


def read_graph(path, root):
    targets = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if not line:
                continue
            fields = line.split("\t", 2)
            if len(fields) != 3:
                raise GraphError(f"{path}: unreadable line: {line}")
            name, prop, value = fields
            targets.setdefault(name, Target(name)).properties[prop] = value
    if not targets:
        raise GraphError(f"{path} lists no targets")
    return ModuleGraph(root, targets)


def configure(root, build_dir):
    """Configures the whole tree (tests, benchmarks and fuzz harnesses on) and returns the path of
    its module graph. The fuzz harnesses need clang."""
    command = ["cmake", "-S", root, "-B", build_dir, "-DCMAKE_C_COMPILER=clang",
               "-DCMAKE_CXX_COMPILER=clang++", "-DTMS_BUILD_TESTS=ON", "-DTMS_FUZZ=ON",
               "-DTMS_BENCH=ON"]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise GraphError("configuring the tree failed:\n" + result.stdout)
    return os.path.join(build_dir, "module_graph.txt")


def load(root, graph_file=None, build_dir=None):
    """The module graph of the tree at root: from graph_file when given, else from a configure in
    build_dir (or in a temporary folder, removed afterwards)."""
    if graph_file:
        return read_graph(graph_file, root)
    if build_dir:
        return read_graph(configure(root, build_dir), root)
    with tempfile.TemporaryDirectory(prefix="module-graph.") as scratch:
        return read_graph(configure(root, scratch), root)


def fail(message):
    print(f"{os.path.basename(sys.argv[0])}: {message}", file=sys.stderr)
    sys.exit(2)
