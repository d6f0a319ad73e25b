import { describe, expect, it } from "vitest";
import { isEditableElement } from "./isEditableElement";

const el = (tagName: string, isContentEditable = false) => ({ tagName, isContentEditable }) as unknown as Element;

describe("isEditableElement", () => {
  it.each<[string, Element | null | undefined, boolean]>([
    ["a text field", el("INPUT"), true],
    ["a text area", el("TEXTAREA"), true],
    ["a selection list", el("SELECT"), true],
    ["an editable block", el("DIV", true), true],
    ["a plain block", el("DIV"), false],
    ["the body", el("BODY"), false],
    ["a button", el("BUTTON"), false],
    ["nothing", null, false],
    ["undefined", undefined, false],
  ])("%s", (_name, element, expected) => {
    expect(isEditableElement(element)).toBe(expected);
  });
});
