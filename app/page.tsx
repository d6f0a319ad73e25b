export default function Page() {
  return <main>Tolvane Ventrel</main>;
}
