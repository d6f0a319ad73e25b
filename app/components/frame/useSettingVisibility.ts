import { useEffect, useState } from "react";
import type { ResultView } from "./ViewSwitcher";

const tallEnough = "(min-height: 548px)";

/**
 * Tall windows show the settings panel under the view switch, so "setting" is no view there;
 * a view "setting" falls back to "text" as soon as the window is tall enough.
 */
export function useSettingVisibility({
  view,
  setView,
}: {
  view: ResultView;
  setView: (view: ResultView) => void;
}): { isShowSetting: boolean } {
  const [isShowSetting, setIsShowSetting] = useState(true);

  useEffect(() => {
    const query = window.matchMedia(tallEnough);
    const apply = (matches: boolean) => {
      if (matches && view === "setting") setView("text");
      setIsShowSetting(matches);
    };
    apply(query.matches);
    const onChange = (event: MediaQueryListEvent) => apply(event.matches);
    query.addEventListener("change", onChange);
    return () => query.removeEventListener("change", onChange);
  }, [view, setView]);

  return { isShowSetting };
}
