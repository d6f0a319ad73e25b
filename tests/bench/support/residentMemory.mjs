// Resident size of everything a benchmark started: the sum over this process's descendants.
import { readdirSync, readFileSync } from "node:fs";

function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {}
  }
  const all = [];
  const walk = (p) => (children.get(p) ?? []).forEach((c) => (all.push(c), walk(c)));
  walk(pid);
  return all;
}

export function residentMiB() {
  let kib = 0;
  for (const pid of descendants(process.pid)) {
    try {
      // The virtual screen is shared by both sides of a comparison and belongs to neither.
      if (readFileSync(`/proc/${pid}/comm`, "utf8").trim() === "Xvfb") continue;
      const line = readFileSync(`/proc/${pid}/status`, "utf8").match(/^VmRSS:\s+(\d+)/m);
      if (line) kib += Number(line[1]);
    } catch {}
  }
  return kib / 1024;
}
