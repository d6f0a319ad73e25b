import type { ReactNode } from "react";
import NotificationArea from "./components/frame/NotificationArea";
import { firstScreenFonts } from "./firstScreenFonts";
import Providers from "./providers";
// The notification library puts its own style sheet first in the head at run time, so the
// theme's notification variables below override its defaults.
import "./styles/fonts/jetbrainsMono.css";
import "./styles/fonts/notoSansJp.css";
import "./styles/fonts/inter.css";
import "./styles/globals.css";

export default function RootLayout({ children }: { children: ReactNode }) {
  return (
    <html lang="ja">
      <head>
        {firstScreenFonts.map((href) => (
          <link key={href} rel="preload" href={href} as="font" type="font/woff2" crossOrigin="anonymous" />
        ))}
      </head>
      <body className="fontNotojp fontInter fontMono">
        <Providers>
          {children}
          <NotificationArea />
        </Providers>
      </body>
    </html>
  );
}
