"use client";

import { Slide, ToastContainer } from "react-toastify";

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
      transition={Slide}
    />
  );
}
