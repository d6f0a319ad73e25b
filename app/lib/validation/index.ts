export { toCellNumber, isNumeric } from "./cellNumber";
export {
  validateRow,
  validateRowWithShape,
  validRows,
  allLengthsEmpty,
  allWidthsEmpty,
  sampleShape,
  ValidationMessages,
} from "./validateRow";
export type { ValidationMessage, SampleShape } from "./validateRow";
