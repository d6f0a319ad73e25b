"use client";

import { useEffect } from "react";
import { Slide, toast, ToastContainer, type ToastTransitionProps } from "react-toastify";

/**
 * The slide, except that its end starts no countdown under a pointer resting on the
 * notification: the library starts it there unasked, so a pointer that came to rest on the
 * notification while it slid in no longer held it, and it closed under the pointer. The
 * countdown then starts when the pointer leaves, as for one that arrived later.
 */
function SlideHeldUnderPointer(props: ToastTransitionProps) {
  const { nodeRef, playToast } = props;
  const playUnlessPointedAt = () => {
    if (!nodeRef.current?.matches(":hover")) playToast();
  };
  return <Slide {...props} playToast={playUnlessPointedAt} />;
}

/**
 * Countdowns wait while the window is in the background. Kept here, not left to the library:
 * it starts every countdown again when the window comes back, one under the pointer too, which
 * then closed under the pointer. That one starts when the pointer leaves.
 */
function useCountdownsHeldInBackground() {
  useEffect(() => {
    const pauseAll = () => toast.pause();
    const playUnlessPointedAt = () => {
      document.querySelectorAll(".Toastify__toast").forEach((notification) => {
        if (!notification.matches(":hover")) toast.play({ id: notification.id });
      });
    };
    window.addEventListener("blur", pauseAll);
    window.addEventListener("focus", playUnlessPointedAt);
    return () => {
      window.removeEventListener("blur", pauseAll);
      window.removeEventListener("focus", playUnlessPointedAt);
    };
  }, []);
}

/** The one notification container; its look comes from the theme's toast variables. */
export default function NotificationArea() {
  useCountdownsHeldInBackground();
  return (
    <ToastContainer
      position="bottom-center"
      autoClose={1500}
      hideProgressBar
      closeButton={false}
      newestOnTop={false}
      closeOnClick
      rtl={false}
      pauseOnFocusLoss={false}
      draggable={false}
      pauseOnHover
      theme="light"
      transition={SlideHeldUnderPointer}
    />
  );
}
