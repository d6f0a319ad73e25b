"""Resolving granted permission identifiers against the manifests, as the build does."""
import json
import os
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "permissions"))

import generate_permissions as permissions  # noqa: E402


def load(name):
    with open(os.path.join(ROOT, "context", "permissions", name), encoding="utf-8") as f:
        return json.load(f)


MANIFESTS = permissions.build(load("command_sets.json"), load("scope_schemas.json"))
OPENER_URLS = [{"url": "mailto:*"}, {"url": "tel:*"}, {"url": "http://*"}, {"url": "https://*"}]


def commands_of(identifier):
    return set(permissions.resolve(MANIFESTS, [identifier]).allowed)


class TheApplicationsGrants(unittest.TestCase):
    def test_the_grant_list_resolves_to_ninety_nine_commands_with_four_doubled(self):
        granted = load("granted.json")
        self.assertEqual(granted["windows"], ["main"])
        resolved = permissions.resolve(MANIFESTS, granted["permissions"])
        self.assertEqual(len(resolved.allowed), 99)
        self.assertEqual(sum(len(grants) for grants in resolved.allowed.values()), 103)
        self.assertEqual({name for name, grants in resolved.allowed.items() if len(grants) == 2},
                         {"plugin:dialog|ask", "plugin:dialog|message", "plugin:updater|check",
                          "plugin:updater|download_and_install"})
        self.assertTrue(all(scope is None for grants in resolved.allowed.values() for scope in grants))
        self.assertEqual(resolved.denied, {})
        self.assertEqual(resolved.command_scopes, {})
        self.assertEqual(resolved.global_scope, {"opener": (OPENER_URLS, [])})

    def test_the_file_system_write_permissions(self):
        self.assertEqual(commands_of("fs:allow-write-file"),
                         {"plugin:fs|open", "plugin:fs|write", "plugin:fs|write_file"})
        self.assertEqual(commands_of("fs:allow-write-text-file"), {"plugin:fs|write_text_file"})

    def test_default_groups_expand_to_their_commands(self):
        core = commands_of("core:default")
        self.assertEqual(len(core), 83)
        per_set = {"app": 3, "event": 4, "image": 5, "menu": 22, "path": 8, "resources": 1,
                   "tray": 11, "webview": 4, "window": 25}
        for set_name, count in per_set.items():
            self.assertEqual(sum(1 for n in core if n.startswith("plugin:%s|" % set_name)), count, set_name)
        self.assertEqual(len(commands_of("dialog:default")), 5)
        self.assertEqual(len(commands_of("updater:default")), 4)
        self.assertEqual(commands_of("process:default"), {"plugin:process|exit", "plugin:process|restart"})
        self.assertEqual(commands_of("opener:default"),
                         {"plugin:opener|open_url", "plugin:opener|reveal_item_in_dir"})
        self.assertEqual(permissions.resolve(MANIFESTS, ["opener:default"]).global_scope,
                         {"opener": (OPENER_URLS, [])})

    def test_the_file_system_default_brings_no_path(self):
        # Its stored "scope-app-..." entries name no command, and its deny members are empty.
        fs_default = permissions.resolve(MANIFESTS, ["fs:default"])
        self.assertEqual(set(fs_default.allowed),
                         {"plugin:fs|mkdir", "plugin:fs|read_dir", "plugin:fs|read_file",
                          "plugin:fs|read_text_file", "plugin:fs|read_text_file_lines",
                          "plugin:fs|read_text_file_lines_next", "plugin:fs|exists"})
        self.assertEqual(fs_default.global_scope, {})
        self.assertEqual(fs_default.command_scopes, {})
        self.assertEqual(fs_default.denied, {})


def notes_manifests():
    """A small "notes" set: a scoped read permission, a deny pair and nested groups, one of them
    naming itself."""
    notes = permissions.ManifestData(["read", "write", "erase"])
    for command in notes.commands:
        notes.add_permission("allow-" + command, "", allow=[command])
    notes.add_permission("deny-erase", "", deny=["erase"])
    notes.add_permission("read-home", "", allow=["read"], scope_allow=[{"path": "$HOME/*"}],
                         scope_deny=[{"path": "$HOME/.ssh"}])
    notes.add_permission("scope-docs", "", scope_allow=[{"path": "$DOCUMENT/**"}])
    notes.add_group("editing", "", ["allow-write", "allow-erase", "editing"])
    notes.add_group("locked", "", ["editing", "deny-erase"])
    notes.default = {"description": "", "members": ["allow-read", "scope-docs"]}
    return {"notes": notes}


class Resolution(unittest.TestCase):
    def test_denied_members_are_kept_beside_the_grants(self):
        resolved = permissions.resolve(notes_manifests(), ["notes:locked"])
        self.assertEqual(resolved.allowed, {"plugin:notes|write": [None], "plugin:notes|erase": [None]})
        self.assertEqual(resolved.denied, {"plugin:notes|erase": 1})

    def test_command_scopes_stay_with_their_grants_and_scope_only_permissions_go_global(self):
        resolved = permissions.resolve(notes_manifests(), ["notes:default", "notes:read-home"])
        self.assertEqual(resolved.global_scope, {"notes": ([{"path": "$DOCUMENT/**"}], [])})
        self.assertEqual(resolved.allowed, {"plugin:notes|read": [None, 1]})
        self.assertEqual(resolved.command_scopes, {1: ([{"path": "$HOME/*"}], [{"path": "$HOME/.ssh"}])})

    def test_an_identifier_granted_twice_doubles_its_grants(self):
        resolved = permissions.resolve(notes_manifests(), ["notes:allow-read", "notes:default"])
        self.assertEqual(resolved.allowed, {"plugin:notes|read": [None, None]})

    def test_identifiers_that_name_nothing_are_reported(self):
        for identifier in ("notes:allow-fly", "birds:default", "default"):
            with self.assertRaises(permissions.ResolutionError) as raised:
                permissions.resolve(notes_manifests(), [identifier])
            self.assertIn(identifier, str(raised.exception))

    def test_a_group_that_names_itself_is_opened_once(self):
        self.assertEqual(permissions.expand(notes_manifests(), "notes:editing"),
                         [("notes", "allow-write"), ("notes", "allow-erase")])


if __name__ == "__main__":
    unittest.main()
