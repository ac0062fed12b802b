-- The company database of the host: app-store tables (t_AP_) and main-form tables (t_MF_).
-- Dates are ISO text "yyyy-MM-dd HH:mm:ss", so text order is time order.
-- A statement ends with ";" at the end of a line.

-- The app catalogue, one row per app. FID may be null, as in hosts whose rows lack one; the pages
-- show such a row under the ID "0".
CREATE TABLE t_AP_Application (
    FID           TEXT PRIMARY KEY,
    FName         TEXT,
    FCaption      TEXT,
    FDescription  TEXT,
    FDownloadURL  TEXT,
    FDetailURL    TEXT,
    FOrderURL     TEXT,
    FPrice        TEXT,
    FIsFree       INTEGER,
    FRating       INTEGER,
    FPopularity   INTEGER,
    FUpdateDate   TEXT,
    FCurrentDate  TEXT,
    FGroupID      INTEGER,
    FImage        BLOB,
    FIsTest       INTEGER,
    FOrderIndex   INTEGER,
    FOpenAction   INTEGER,
    FOpenParam    TEXT
);

-- Catalogue groups.
CREATE TABLE t_AP_AppGroup (
    FGroupID   INTEGER PRIMARY KEY NOT NULL,
    FGroupName TEXT
);

-- The apps each user has, filed under a user-app group.
CREATE TABLE t_AP_UserApp (
    FUserID  INTEGER NOT NULL,
    FAppID   TEXT NOT NULL,
    FGroupID INTEGER,
    PRIMARY KEY (FUserID, FAppID)
);

-- User-app groups; FUserID 0 holds the template groups of every user. FType is a catalogue group.
CREATE TABLE t_AP_UserAppGroup (
    FUserID  INTEGER NOT NULL,
    FGroupID INTEGER NOT NULL,
    FType    INTEGER,
    PRIMARY KEY (FUserID, FGroupID)
);

-- Items a user has been given once; FUserID 0 holds the defaults.
-- FIsLocal 1: a host function or page, 0: an online app. FAppType 0: default, 1: host-integrated.
CREATE TABLE t_AP_PreferApp (
    FUserID  INTEGER NOT NULL,
    FName    TEXT,
    FIsLocal INTEGER,
    FAppType INTEGER
);
CREATE INDEX ix_AP_PreferApp_User ON t_AP_PreferApp (FUserID, FName);

-- Items on each user's host desktop page. Rows are added without an id: SQLite assigns FItemID.
CREATE TABLE t_AP_DeskItem (
    FItemID     INTEGER PRIMARY KEY,
    FUserID     INTEGER,
    FFuncID     TEXT,
    FName       TEXT,
    FCaption    TEXT,
    FInfo       TEXT,
    FOpenAction INTEGER,
    FOpenParam  TEXT,
    FImage      BLOB,
    FIndex      INTEGER
);
CREATE INDEX ix_AP_DeskItem_User ON t_AP_DeskItem (FUserID, FName);

-- Items whose use was logged at least once.
CREATE TABLE t_AP_LogFunction (
    FFunctionID TEXT PRIMARY KEY NOT NULL,
    FName       TEXT,
    FNeedSend   INTEGER
);

-- Host modules: sub-modules of the element form (by FID) and modules of the module form
-- (by FModuleID within an edition family FAppType).
CREATE TABLE t_MF_SubModule (
    FID       INTEGER PRIMARY KEY NOT NULL,
    FModuleID INTEGER,
    FCaption  TEXT,
    FAppType  INTEGER,
    FPositon  INTEGER,
    FHelpFile TEXT
);

-- Host functions of the element form.
CREATE TABLE t_MF_FuncElement (
    FID             INTEGER PRIMARY KEY NOT NULL,
    FName           TEXT,
    FOrbaSubID      INTEGER,
    FOrbaCaption    TEXT,
    FOrbaIMG        TEXT,
    FOrbaIndex      INTEGER,
    FDetailFuncID   INTEGER,
    FDetailFuncType INTEGER,
    FSubFuncID      INTEGER,
    FClassName      TEXT,
    FFuncType       INTEGER,
    FClassParam     TEXT,
    FFuncName       TEXT,
    FHelpTitle      TEXT,
    FProjectID      INTEGER
);

-- Host functions of the module form.
CREATE TABLE t_MF_FuncInfo (
    FFuncID         INTEGER PRIMARY KEY NOT NULL,
    FName           TEXT,
    FCaption        TEXT,
    FImage          TEXT,
    FCanRunInInit   INTEGER,
    FDetailFuncID   INTEGER,
    FDetailFuncType INTEGER,
    FClassName      TEXT,
    FFuncType       INTEGER,
    FClassParam     TEXT,
    FFuncName       TEXT,
    FHelpTitle      TEXT,
    FProjectID      INTEGER
);

-- A function's place in a module, per edition family.
CREATE TABLE t_MF_ModuleFunc (
    FModuleID INTEGER NOT NULL,
    FFuncID   INTEGER NOT NULL,
    FAppType  INTEGER NOT NULL,
    FIndex    INTEGER,
    PRIMARY KEY (FModuleID, FFuncID, FAppType)
);

-- Functions a user has placed on the host's main form.
CREATE TABLE t_MF_TableItem (
    FUserID    INTEGER NOT NULL,
    FID        INTEGER NOT NULL,
    FLeftRatio REAL,
    FTopRatio  REAL,
    PRIMARY KEY (FUserID, FID)
);

-- The modules each user shows: a parenthesised, comma-separated list of module IDs.
CREATE TABLE t_UserMainIsShow (
    FUserID       INTEGER PRIMARY KEY NOT NULL,
    FSubFNCString TEXT
);
