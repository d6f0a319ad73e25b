"use client";

import { Slide, ToastContainer, type ToastTransitionProps } from "react-toastify";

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

/** The one notification container; its look comes from the theme's toast variables. */
export default function NotificationArea() {
  return (
    <ToastContainer
      position="bottom-center"
      autoClose={1500}
      hideProgressBar
      closeButton={false}
      newestOnTop={false}
      closeOnClick
      rtl={false}
      pauseOnFocusLoss
      draggable={false}
      pauseOnHover
      theme="light"
      transition={SlideHeldUnderPointer}
    />
  );
}
