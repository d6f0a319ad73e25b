export { toCellNumber, isNumeric } from "./cellNumber";
export {
  validateRow,
  validateRowWithShape,
  validRows,
  allLengthsEmpty,
  allWidthsEmpty,
  sampleShape,
  cachedSampleShape,
  ValidationMessages,
} from "./validateRow";
export type { ValidationMessage, SampleShape } from "./validateRow";
