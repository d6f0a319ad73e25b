#!/usr/bin/env python3
"""Writes the C++ source that builds the permission manifests of every command set.

The input is a compact description: each set's commands and default members, the few
permissions and groups that are not generated, and the rules of the file-system scope
families. Every command gets a generated allow/deny pair; every scope family gets its three
scope permissions and six groups. The output builds everything object by object, so nothing
is parsed when the application starts.

usage: generate_manifests.py <command_sets.json> <scope_schemas.json> <output.cpp>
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

    def add_permission(self, pid, description, allow=(), deny=(), scope_allow=None):
        if pid in self.permissions:
            raise ValueError("duplicate permission " + pid)
        self.permissions[pid] = {
            "description": description,
            "allow": list(allow),
            "deny": list(deny),
            "scope_allow": scope_allow,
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
    for key, spec in description["sets"].items():
        manifest = ManifestData(spec["commands"])
        wider = description.get("wider", {}).get(key, {})
        for command in spec["commands"]:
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

        if "default" in spec:
            members = ["allow-" + kebab(c) for c in spec["default"]]
        else:
            members = spec["default_members"]
        default_text = spec.get("default_description", description["builtin_default_description"])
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


def emit(manifests):
    lines = [
        "// Generated by tools/permissions/generate_manifests.py from context/permissions/. Do not edit.",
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
        "",
        "void add_permission(Manifest& m, const char* id, const char* description, Names allow, Names deny,",
        "                    std::optional<std::vector<Json>> scope_allow = std::nullopt) {",
        "  m.permissions.emplace(id, acl::Permission{id, description, std::move(allow), std::move(deny),",
        "                                            std::move(scope_allow), std::nullopt});",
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
            if p["scope_allow"] is not None:
                args.append("std::vector<Json>{%s}" % ", ".join(cpp_json(e) for e in p["scope_allow"]))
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


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        description = json.load(f)
    with open(argv[2], encoding="utf-8") as f:
        schemas = json.load(f)
    source = emit(build(description, schemas))
    try:
        with open(argv[3], encoding="utf-8") as f:
            if f.read() == source:
                return 0  # unchanged: keep the timestamp so nothing recompiles
    except FileNotFoundError:
        pass
    with open(argv[3], "w", encoding="utf-8") as f:
        f.write(source)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
