export declare const projectRoot: string;
export declare function exportDir(dir?: string): string;
export declare function exportIsStale(dir?: string): boolean;
export declare function ensureExport(dir?: string, options?: { quiet?: boolean }): string;
