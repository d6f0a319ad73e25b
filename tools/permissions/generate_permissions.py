#!/usr/bin/env python3
"""Writes the C++ sources that build the permission manifests and the permission set.

The manifests come from a compact description: each set's commands and default members, the
few permissions and groups that are not generated, and the rules of the file-system scope
families. Every command gets a generated allow/deny pair; every scope family gets its three
scope permissions and six groups.

The permission set is the grant list resolved against those manifests: each granted
identifier is opened (groups recursively, each permission once) and gives one grant to every
command it allows, for the listed windows and the application's own pages. The application
holds only the resolved set; the grant list is an input of the build.

Both outputs build everything object by object, so nothing is parsed when the application
starts.

usage: generate_permissions.py <command_sets.json> <scope_schemas.json> <granted.json>
                               <manifests.cpp> <permission_set.cpp>
"""

import json
import sys


def cpp_string(text):
    out = ['"']
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif 32 <= byte < 127:
            out.append(ch)
        else:
            out.append("\\%03o" % byte)  # octal escapes cannot swallow the next character
    out.append('"')
    return "".join(out)


def cpp_json(value):
    if value is None:
        return "nullptr"
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, float)):
        return repr(value)
    if isinstance(value, str):
        return cpp_string(value)
    if isinstance(value, list):
        if not value:
            return "Json::array()"
        return "Json::array({" + ", ".join(cpp_json(v) for v in value) + "})"
    if isinstance(value, dict):
        if not value:
            return "Json::object()"
        items = ", ".join("{%s, %s}" % (cpp_string(k), cpp_json(v)) for k, v in value.items())
        return "Json::object({" + items + "})"
    raise TypeError(type(value))


def kebab(command):
    return command.replace("_", "-")


class ManifestData:
    def __init__(self, commands=()):
        self.commands = list(commands)
        self.permissions = {}  # id -> dict(description, allow, deny, scope_allow)
        self.groups = {}  # id -> dict(description, members)
        self.default = None  # dict(description, members)
        self.schema = None

    def add_permission(self, pid, description, allow=(), deny=(), scope_allow=None, scope_deny=None):
        if pid in self.permissions:
            raise ValueError("duplicate permission " + pid)
        self.permissions[pid] = {
            "description": description,
            "allow": list(allow),
            "deny": list(deny),
            "scope_allow": scope_allow,
            "scope_deny": scope_deny,
        }

    def add_group(self, gid, description, members):
        if gid in self.groups or gid in self.permissions:
            raise ValueError("duplicate group " + gid)
        self.groups[gid] = {"description": description, "members": list(members)}


def build(description, schemas):
    manifests = {}

    core = ManifestData()
    core.default = {"description": description["core"]["description"],
                    "members": description["core"]["members"]}
    manifests["core"] = core

    generated = description["generated"]
    for key, set_description in description["sets"].items():
        manifest = ManifestData(set_description["commands"])
        wider = description.get("wider", {}).get(key, {})
        for command in set_description["commands"]:
            manifest.add_permission("allow-" + kebab(command),
                                    generated["allow"].format(command=command),
                                    allow=wider.get(command, [command]))
            manifest.add_permission("deny-" + kebab(command),
                                    generated["deny"].format(command=command), deny=[command])
        for extra in description.get("extra_permissions", {}).get(key, []):
            manifest.add_permission(extra["id"], extra["description"], allow=extra.get("allow", []),
                                    scope_allow=extra.get("scope_allow"))
        for group in description.get("extra_groups", {}).get(key, []):
            manifest.add_group(group["id"], group["description"], group["members"])

        if "default" in set_description:
            members = ["allow-" + kebab(c) for c in set_description["default"]]
        else:
            members = set_description["default_members"]
        default_text = set_description.get("default_description", description["builtin_default_description"])
        manifest.default = {"description": default_text, "members": members}
        manifests[key] = manifest

    fs = manifests["fs"]
    fs.default["description"] = description["fs_default_description"]
    add_scope_families(fs, description["fs_scope"])

    variables = ", ".join("`%s`" % v for v in description["fs_scope"]["variables"])
    for key, schema in schemas.items():
        manifests[key].schema = substitute(schema, "{variables}", variables)

    for manifest in manifests.values():
        for gid, group in list(manifest.groups.items()) + [("default", manifest.default)]:
            for member in group["members"]:
                if ":" not in member and member not in manifest.permissions and member not in manifest.groups:
                    raise ValueError("group %s names unknown member %s" % (gid, member))
    return manifests


def add_scope_families(fs, rules):
    combined = rules["combined_family"]
    families = []
    for variable in rules["variables"]:
        if variable == combined["variable"]:
            continue
        families.append({
            "name": variable[1:].lower(),
            "variables": [variable],
            "place": rules["place"].format(variable=variable),
            "index_place": rules["index_place"].format(variable=variable),
        })
    families.append({
        "name": combined["name"],
        "variables": combined["members"],
        "place": combined["place"],
        "index_place": combined["index_place"],
    })

    for family in families:
        def fill(text):
            return (text.replace("{family}", family["name"]).replace("{place}", family["place"])
                    .replace("{index_place}", family["index_place"]))

        for rule in rules["permissions"]:
            entries = [{"path": v + suffix} for v in family["variables"] for suffix in rule["suffixes"]]
            fs.add_permission(fill(rule["id"]), fill(rule["description"]), scope_allow=entries)
        for rule in rules["groups"]:
            fs.add_group(fill(rule["id"]), fill(rule["description"]), [fill(m) for m in rule["members"]])


def substitute(value, placeholder, text):
    if isinstance(value, str):
        return value.replace(placeholder, text)
    if isinstance(value, list):
        return [substitute(v, placeholder, text) for v in value]
    if isinstance(value, dict):
        return {k: substitute(v, placeholder, text) for k, v in value.items()}
    return value


def cpp_list(items):
    return "{" + ", ".join(cpp_string(i) for i in items) + "}"


class ResolutionError(ValueError):
    pass


def split_identifier(identifier):
    """("manifest key", "name") of a full identifier such as "core:path:default"; a name without
    a manifest key names no manifest."""
    key, _, name = identifier.rpartition(":")
    return key, name


def command_set_of_manifest(key):
    """The built-in sets' manifests are filed as "core:<set>"; their commands are still called
    "plugin:<set>|..."."""
    return key[len("core:"):] if key.startswith("core:") else key


def host_command_name(set_name, command):
    return "plugin:%s|%s" % (set_name, command)


def expand(manifests, identifier):
    """The permissions one identifier stands for, as (manifest key, permission id) pairs: groups
    opened recursively, each permission once, in the order first reached."""
    reached = []
    visited = set()

    def visit(key, name):
        manifest = manifests.get(key)
        if manifest is None:
            raise ResolutionError("unknown permission " + identifier)
        if (key, name) in visited:
            return
        visited.add((key, name))
        group = manifest.default if name == "default" and manifest.default else manifest.groups.get(name)
        if group is not None:
            for member in group["members"]:
                visit(*(split_identifier(member) if ":" in member else (key, member)))
            return
        if name not in manifest.permissions:
            raise ResolutionError("unknown permission " + identifier)
        reached.append((key, name))

    visit(*split_identifier(identifier))
    return reached


class PermissionSet:
    """The resolved grants. A grant is its command scope reference (None for no scope)."""

    def __init__(self):
        self.allowed = {}  # full command name -> [scope reference]
        self.denied = {}  # full command name -> number of grants
        self.command_scopes = {}  # scope reference -> (allow, deny)
        self.global_scope = {}  # command-set name -> (allow, deny)


def append_unique(into, entries):
    for entry in entries:
        if entry not in into:
            into.append(entry)


def resolve(manifests, identifiers):
    """Resolves granted identifiers into a permission set. Each identifier gives one grant to
    every command it allows, so an identifier granted twice doubles its commands' grants. Scope
    entries of a permission without commands go to its set's global scope; those of a permission
    with commands become a command scope that its grants reference. An allow-list entry that is
    none of the set's commands names no command and is passed over."""
    result = PermissionSet()
    next_scope = 1
    for identifier in identifiers:
        granted = set()
        refused = set()
        for key, pid in expand(manifests, identifier):
            manifest = manifests[key]
            permission = manifest.permissions[pid]
            set_name = command_set_of_manifest(key)
            allow = [c for c in permission["allow"] if c in manifest.commands]
            has_scope = permission["scope_allow"] is not None or permission["scope_deny"] is not None
            scope = None
            if has_scope and not allow:
                global_allow, global_deny = result.global_scope.setdefault(set_name, ([], []))
                append_unique(global_allow, permission["scope_allow"] or [])
                append_unique(global_deny, permission["scope_deny"] or [])
            elif has_scope:
                scope = next_scope
                next_scope += 1
                result.command_scopes[scope] = (list(permission["scope_allow"] or []),
                                                list(permission["scope_deny"] or []))
            for command in allow:
                name = host_command_name(set_name, command)
                if (name, scope) in granted:
                    continue
                granted.add((name, scope))
                result.allowed.setdefault(name, []).append(scope)
            for command in permission["deny"]:
                name = host_command_name(set_name, command)
                if command not in manifest.commands or name in refused:
                    continue
                refused.add(name)
                result.denied[name] = result.denied.get(name, 0) + 1
    return result


def cpp_json_list(entries):
    return "{" + ", ".join(cpp_json(e) for e in entries) + "}"


def emit_manifests(manifests):
    lines = [
        "// Generated by tools/permissions/generate_permissions.py from context/permissions/. Do not edit.",
        "#include <optional>",
        "#include <utility>",
        "#include <vector>",
        "",
        '#include "context/permissions/permissions.hpp"',
        "",
        "namespace tv::context {",
        "namespace {",
        "",
        "using acl::Manifest;",
        "using shell::Json;",
        "using Names = std::vector<std::string>;",
        "using Entries = std::optional<std::vector<Json>>;",
        "",
        "void add_permission(Manifest& m, const char* id, const char* description, Names allow, Names deny,",
        "                    Entries scope_allow = std::nullopt, Entries scope_deny = std::nullopt) {",
        "  m.permissions.emplace(id, acl::Permission{id, description, std::move(allow), std::move(deny),",
        "                                            std::move(scope_allow), std::move(scope_deny)});",
        "}",
        "",
        "void add_group(Manifest& m, const char* id, const char* description, Names members) {",
        "  m.groups.emplace(id, acl::PermissionGroup{id, description, std::move(members)});",
        "}",
        "",
    ]
    function_names = []
    for key in sorted(manifests):
        manifest = manifests[key]
        name = "build_" + key.replace(":", "_")
        function_names.append((key, name))
        lines.append("Manifest %s() {" % name)
        lines.append("  Manifest m;")
        if manifest.commands:
            lines.append("  m.commands = %s;" % cpp_list(manifest.commands))
        for pid in sorted(manifest.permissions):
            p = manifest.permissions[pid]
            args = [cpp_string(pid), cpp_string(p["description"]), cpp_list(p["allow"]), cpp_list(p["deny"])]
            entries = [p["scope_allow"], p["scope_deny"]]
            while entries and entries[-1] is None:
                entries.pop()
            for e in entries:
                args.append("std::nullopt" if e is None else "std::vector<Json>" + cpp_json_list(e))
            lines.append("  add_permission(m, %s);" % ", ".join(args))
        for gid in sorted(manifest.groups):
            g = manifest.groups[gid]
            lines.append("  add_group(m, %s, %s, %s);" % (cpp_string(gid), cpp_string(g["description"]),
                                                         cpp_list(g["members"])))
        d = manifest.default
        lines.append("  m.default_group = acl::PermissionGroup{\"default\", %s, %s};" % (
            cpp_string(d["description"]), cpp_list(d["members"])))
        if manifest.schema is not None:
            lines.append("  m.global_scope_schema = %s;" % cpp_json(manifest.schema))
        lines.append("  return m;")
        lines.append("}")
        lines.append("")
    lines.append("}  // namespace")
    lines.append("")
    lines.append("acl::Manifests build_permission_manifests() {")
    lines.append("  acl::Manifests manifests;")
    for key, name in function_names:
        lines.append("  manifests.emplace(%s, %s());" % (cpp_string(key), name))
    lines.append("  return manifests;")
    lines.append("}")
    lines.append("")
    lines.append("}  // namespace tv::context")
    return "\n".join(lines) + "\n"


def emit_permission_set(resolved, windows):
    def scope(allow, deny):
        return "acl::Scope{%s, %s}" % (cpp_json_list(allow), cpp_json_list(deny))

    def grants(scopes):
        return "Grants{%s}" % ", ".join("grant()" if s is None else "grant(%d)" % s for s in scopes)

    lines = [
        "// Generated by tools/permissions/generate_permissions.py from context/permissions/. Do not edit.",
        "#include <cstdint>",
        "#include <optional>",
        "#include <utility>",
        "#include <vector>",
        "",
        '#include "context/permissions/permissions.hpp"',
        '#include "shell/core/fatal_stop.hpp"',
        "",
        "namespace tv::context {",
        "namespace {",
        "",
        "using shell::Json;",
        "using Grants = std::vector<acl::CommandGrant>;",
        "",
        "// A grant for the granted windows on the application's own pages; each grant compiles its",
        "// own window patterns.",
        "acl::CommandGrant grant(std::optional<std::uint64_t> scope_id = std::nullopt) {",
        "  std::vector<acl::GlobPattern> windows;",
        "  for (const char* text : %s) {" % cpp_list(windows),
        "    auto pattern = acl::GlobPattern::compile(text);",
        '    if (!pattern) shell::fatal_stop("called `Result::unwrap()` on an `Err` value", text);',
        "    windows.push_back(std::move(*pattern));",
        "  }",
        "  return acl::CommandGrant{acl::ExecutionContext::local(), std::move(windows), {}, scope_id};",
        "}",
        "",
        "}  // namespace",
        "",
        "acl::PermissionSet build_permission_set() {",
        "  acl::PermissionSet set;",
    ]
    for name in sorted(resolved.allowed, key=lambda n: n.encode("utf-8")):
        lines.append("  set.allowed_commands.emplace(%s, %s);" % (cpp_string(name), grants(resolved.allowed[name])))
    for name in sorted(resolved.denied, key=lambda n: n.encode("utf-8")):
        lines.append("  set.denied_commands.emplace(%s, %s);" % (cpp_string(name),
                                                               grants([None] * resolved.denied[name])))
    for ref in sorted(resolved.command_scopes):
        lines.append("  set.command_scopes.emplace(%d, %s);" % (ref, scope(*resolved.command_scopes[ref])))
    for set_name in sorted(resolved.global_scope, key=lambda n: n.encode("utf-8")):
        lines.append("  set.global_scope.emplace(%s, %s);" % (cpp_string(set_name),
                                                            scope(*resolved.global_scope[set_name])))
    lines += ["  return set;", "}", "", "}  // namespace tv::context"]
    return "\n".join(lines) + "\n"


def write_if_changed(path, source):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == source:
                return  # unchanged: keep the timestamp so nothing recompiles
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(source)


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def main(argv):
    if len(argv) != 6:
        sys.stderr.write(__doc__)
        return 2
    manifests = build(load_json(argv[1]), load_json(argv[2]))
    granted = load_json(argv[3])
    try:
        resolved = resolve(manifests, granted["permissions"])
    except ResolutionError as error:
        sys.stderr.write("%s: %s\n" % (argv[3], error))
        return 1
    write_if_changed(argv[4], emit_manifests(manifests))
    write_if_changed(argv[5], emit_permission_set(resolved, granted["windows"]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
