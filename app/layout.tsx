import type { ReactNode } from "react";
import NotificationArea from "./components/frame/NotificationArea";
import Providers from "./providers";
import "./styles/fonts/jetbrainsMono.css";
import "./styles/fonts/notoSansJp.css";
// The library's defaults first, so that the theme's notification variables override them.
import "react-toastify/dist/ReactToastify.css";
import "./styles/fonts/inter.css";
import "./styles/globals.css";

export default function RootLayout({ children }: { children: ReactNode }) {
  return (
    <html lang="ja">
      <body className="fontNotojp fontInter fontMono">
        <Providers>
          {children}
          <NotificationArea />
        </Providers>
      </body>
    </html>
  );
}
