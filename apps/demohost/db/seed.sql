-- Demo data of the company database. Download, detail and order addresses and the pictures are
-- filled in by code (CompanyDb.cpp), so that the store's address lives in one place.

-- Catalogue groups; group 4 holds no app and so gets no tab.
INSERT INTO t_AP_AppGroup (FGroupID, FGroupName) VALUES (1, '公共应用');
INSERT INTO t_AP_AppGroup (FGroupID, FGroupName) VALUES (2, '产品应用');
INSERT INTO t_AP_AppGroup (FGroupID, FGroupName) VALUES (3, '服务应用');
INSERT INTO t_AP_AppGroup (FGroupID, FGroupName) VALUES (4, '推荐应用');

-- The catalogue. 1004 is installed at an older version (updatable); 1016 is a test app. Ratings (tenths
-- of a grade of 0 to 10) run from 0 to 100, so the stars show full, half and empty; 1003's description
-- is longer than a tile shows.
INSERT INTO t_AP_Application (FID, FName, FCaption, FDescription, FPrice, FIsFree, FRating, FPopularity, FUpdateDate, FCurrentDate, FGroupID, FIsTest, FOrderIndex, FOpenAction, FOpenParam) VALUES
  ('1001', 'HX_Attend',   '考勤助手',     '员工考勤记录与月度汇总',       '0',      1, 100, 1260, '2024-05-12 09:30:00', NULL, 1, 0, 3, 1, 'attend.exe'),
  ('1002', 'HX_Invoice',  '发票助手',     '发票录入、查验与统计',         '0',      1,  0,  980, '2024-04-02 10:00:00', NULL, 1, 0, 1, 1, 'invoice.exe'),
  ('1003', 'HX_Expense',  '费用报销',     '报销单填写、多级审批、凭证自动生成与费用分析报表一键导出', '98.00',  0, 70,  214, '2024-03-18 14:20:00', NULL, 1, NULL, 2, 1, 'expense.exe'),
  ('1004', 'HX_Contract', '合同管理',     '合同台账、到期提醒与收付款',   '0',      1, 50,  730, '2024-06-01 08:00:00', '2024-01-10 08:00:00', 1, 0, 4, 1, 'contract.exe'),
  ('1005', 'HX_Payroll',  '工资条',       '工资计算与电子工资条发放',     '199.00', 0, 85,  156, '2024-02-20 16:45:00', NULL, 1, 0, 5, 1, 'payroll.exe'),
  ('1006', 'HX_Asset',    '固定资产卡片', '资产卡片、折旧计提与盘点',     '0',      1, 20,  402, '2024-01-08 11:11:00', NULL, 1, 0, 6, 1, 'asset.exe'),
  ('1007', 'HX_TaxCal',   '税务日历',     '申报期限提醒与税务资讯',       '0',      1, 95, 2210, '2024-05-30 07:00:00', NULL, 3, 0, 7, 1, 'taxcal.exe'),
  ('1008', 'HX_BankLink', '银企直连',     '网银流水自动下载与对账',       '299.00', 0, 60,   88, '2024-04-22 13:00:00', NULL, 3, 0, 8, 1, 'banklink.exe'),
  ('1009', 'HX_SmsNotice','短信通知',     '收款、发货短信通知客户',       '0',      1, 35,  517, '2024-03-03 09:00:00', NULL, 3, 0, 9, 1, 'sms.exe'),
  ('1010', 'HX_CloudBak', '云备份',       '账套定时备份到云端',           '49.00',  0, 75,  640, '2024-05-05 20:00:00', NULL, 3, 0, 10, 1, 'cloudbak.exe'),
  ('1011', 'HX_Express',  '快递查询',     '快递单号查询与签收提醒',       '0',      1, 10,  333, '2024-02-14 12:00:00', NULL, 3, 0, 11, 1, 'express.exe'),
  ('1012', 'HX_Boss',     '老板助手',     '经营数据一览，随时掌握',       '0',      1, 90, 1500, '2024-06-10 10:10:00', NULL, 2, 0, 12, 1, 'boss.exe'),
  ('1013', 'HX_Stock',    '库存预警',     '库存上下限预警',               '0',      1, 45,  870, '2024-04-18 15:30:00', NULL, 2, 0, 13, 1, 'stock.exe'),
  ('1014', 'HX_Retail',   '零售看板',     '门店零售数据看板',             '128.00', 0, 30,   95, '2024-03-27 17:00:00', NULL, 2, 0, 14, 1, 'retail.exe'),
  ('1015', 'HX_Mobile',   '移动审批',     '在手机上审批单据',             '0',      1, 65,  760, '2024-05-21 18:00:00', NULL, 2, 0, 15, 1, 'mobile.exe'),
  ('1016', 'HX_TestKit',  '测试工具',     '仅供测试的应用',               '0',      1, 10,    0, '2024-01-01 00:00:00', NULL, 1, 1, 16, 1, 'testkit.exe');

-- Template user-app groups: each catalogue group is filed under the user-app group of the same ID.
INSERT INTO t_AP_UserAppGroup (FUserID, FGroupID, FType) VALUES (0, 1, 1), (0, 2, 2), (0, 3, 3);

-- Template preferences (user 0): host pages and functions given to every user (local), online
-- apps given to every user, and one host-integrated app.
INSERT INTO t_AP_PreferApp (FUserID, FName, FIsLocal, FAppType) VALUES
  (0, 'SeqBook', 1, 0),
  (0, 'BaseInfo', 1, 0),
  (0, 'Report', 1, 0),
  (0, 'Voucher', 1, 0),
  (0, 'Ledger', 1, 0),
  (0, 'HX_Attend', 0, 0),
  (0, 'HX_TaxCal', 0, 0),
  (0, 'HX_Boss', 0, 1);

-- The demo user 1 has the older version of 1004, a service app and a product app, so that each
-- desktop app pane (group types 1 and 3) and the desktop's "其它" tab show something.
INSERT INTO t_AP_UserApp (FUserID, FAppID, FGroupID) VALUES (1, '1004', 1), (1, '1009', 3), (1, '1013', 2);

-- Modules the users show: sub-module FIDs of the element form and module IDs of the module form.
INSERT INTO t_UserMainIsShow (FUserID, FSubFNCString) VALUES (1, '(0,1,2,3,4,5,6,7,11)');

-- Element form (PXD-01): sub-modules by FID, edition family 0; 6 has no caption (it gets no tab).
INSERT INTO t_MF_SubModule (FID, FModuleID, FCaption, FAppType, FPositon, FHelpFile) VALUES
  (1, 1, '基础设置', 0, 1, 'BaseSet.chm'),
  (2, 2, '凭证管理', 0, 2, 'Voucher.chm'),
  (3, 3, '账簿', 0, 3, 'Ledger.chm'),
  (4, 4, '报表管理', 0, 5, 'Report.chm'),
  (5, 5, '出纳管理', 0, 4, 'Cash.chm'),
  (10, 10, '系统工具', 0, 10, 'Tools.chm'),
  (6, 6, NULL, 0, 6, 'Archive.chm'),
  (7, 7, '权限管理', 0, 7, 'Manage.chm');

-- Element-form functions; 13 is a newer element of the name 'Voucher', 11 has no name.
INSERT INTO t_MF_FuncElement (FID, FName, FOrbaSubID, FOrbaCaption, FOrbaIMG, FOrbaIndex, FDetailFuncID, FDetailFuncType, FSubFuncID, FClassName, FFuncType, FClassParam, FFuncName, FHelpTitle, FProjectID) VALUES
  (1, 'Account', 1, '会计科目', 'Account', 1, 101, 0, 0, 'frmAccount', 1, '', '会计科目', '会计科目', 1),
  (2, 'Currency', 1, '币别', 'Currency', 2, 102, 0, 0, 'frmCurrency', 1, '', '币别', '币别', 1),
  (3, 'Customer', 1, '客户', 'Customer', 3, 103, 0, 0, 'frmItem', 1, 'Customer', '客户', '核算项目', 1),
  (4, 'Voucher', 2, '凭证录入', 'Voucher', 1, 201, 0, 0, 'frmVoucher', 2, 'New', '凭证录入', '凭证', 2),
  (5, 'VoucherQuery', 2, '凭证查询', 'VoucherQuery', 2, 202, 1, 0, 'frmVoucherList', 2, '', '凭证查询', '凭证', 2),
  (6, 'Ledger', 3, '总分类账', 'Ledger', 1, 301, 0, 0, 'frmLedger', 3, 'General', '总分类账', '账簿', 3),
  (7, 'DetailLedger', 3, '明细分类账', 'DetailLedger', 2, 302, 0, 1, 'frmLedger', 3, 'Detail', '明细分类账', '账簿', 3),
  (8, 'BalanceSheet', 4, '资产负债表', 'BalanceSheet', 1, 401, 0, 0, 'frmReport', 4, 'BS', '资产负债表', '报表', 4),
  (9, 'IncomeStatement', 4, '利润表', 'IncomeStatement', 2, 402, 0, 0, 'frmReport', 4, 'IS', '利润表', '报表', 4),
  (10, 'CashJournal', 5, '现金日记账', 'CashJournal', 1, 501, 0, 0, 'frmJournal', 5, 'Cash', '现金日记账', '出纳', 5),
  (11, NULL, 5, '银行日记账', 'BankJournal', 2, 502, 0, 0, 'frmJournal', 5, 'Bank', '银行日记账', '出纳', 5),
  (12, 'Backup', 10, '数据备份', 'Backup', 1, 1001, 0, 0, 'frmBackup', 9, '', '数据备份', '工具', 9),
  (13, 'Voucher', 2, '凭证录入', 'Voucher', 1, 203, 0, 0, 'frmVoucher2', 2, 'New', '凭证录入', '凭证', 2),
  (14, 'Archive', 6, '档案', 'Archive', 1, 601, 0, 0, 'frmArchive', 6, '', '档案', '档案', 6),
  (15, 'UserRight', 7, '用户权限', 'UserRight', 1, 701, 0, 0, 'frmUserRight', 7, '', '用户权限', '管理', 7);

-- Functions the demo user placed on the host's main form.
INSERT INTO t_MF_TableItem (FUserID, FID, FLeftRatio, FTopRatio) VALUES
  (1, 13, 0.10, 0.20),
  (1, 6, 0.30, 0.20),
  (1, 5, 0.50, 0.20),
  (1, 12, 0.70, 0.20);

-- Module form (PXB-01..05: families 1, 2 and 4; PXC-01: family 4): modules by FModuleID.
INSERT INTO t_MF_SubModule (FID, FModuleID, FCaption, FAppType, FPositon, FHelpFile) VALUES
  (101, 0, '系统设置', 1, 1, 'System.chm'),
  (102, 1, '凭证管理', 1, 2, 'Voucher.chm'),
  (103, 2, '账簿', 1, 3, 'Ledger.chm'),
  (104, 3, '报表管理', 1, 4, 'Report.chm'),
  (105, 11, '工具管理', 1, 5, 'Tools.chm'),
  (111, 1, '基础设置', 2, 1, 'BaseSet.chm'),
  (112, 2, '凭证管理', 2, 2, 'Voucher.chm'),
  (113, 3, '报表', 2, 3, 'Report.chm'),
  (121, 1, '基础资料', 4, 1, 'BaseInfo.chm'),
  (122, 2, '系统设置', 4, 2, 'System.chm'),
  (123, 3, '销售管理', 4, 3, 'Sales.chm'),
  (124, 11, '会员管理', 4, 4, 'Member.chm');

-- Module-form functions; 10 has no name, 14 is named 'Empty', 17 has function type 0.
INSERT INTO t_MF_FuncInfo (FFuncID, FName, FCaption, FImage, FCanRunInInit, FDetailFuncID, FDetailFuncType, FClassName, FFuncType, FClassParam, FFuncName, FHelpTitle, FProjectID) VALUES
  (1, 'Account', '会计科目', 'Account', 1, 101, 0, 'frmAccount', 1, '', '会计科目', '会计科目', 1),
  (2, 'Currency', '币别', 'Currency', 1, 102, 0, 'frmCurrency', 1, '', '币别', '币别', 1),
  (3, 'Customer', '客户', 'Customer', 1, 103, 0, 'frmItem', 1, 'Customer', '客户', '核算项目', 1),
  (4, 'Voucher', '凭证录入', 'Voucher', 0, 201, 1, 'frmVoucher', 2, 'New', '凭证录入', '凭证', 2),
  (5, 'VoucherQuery', '凭证查询', 'VoucherQuery', 0, 202, 1, 'frmVoucherList', 2, '', '凭证查询', '凭证', 2),
  (6, 'Ledger', '总分类账', 'Ledger', 0, 301, 0, 'frmLedger', 3, 'General', '总分类账', '账簿', 3),
  (7, 'DetailLedger', '明细分类账', 'DetailLedger', 0, 302, 0, 'frmLedger', 3, 'Detail', '明细分类账', '账簿', 3),
  (8, 'BalanceSheet', '资产负债表', 'BalanceSheet', 0, 401, 0, 'frmReport', 4, 'BS', '资产负债表', '报表', 4),
  (9, 'IncomeStatement', '利润表', 'IncomeStatement', 0, 402, 0, 'frmReport', 4, 'IS', '利润表', '报表', 4),
  (10, NULL, '银行日记账', 'BankJournal', 0, 502, 0, 'frmJournal', 5, 'Bank', '银行日记账', '出纳', 5),
  (11, 'CloseMonth', '期末结账', 'CloseMonth', 0, 601, 0, 'frmClose', 6, '', '期末结账', '期末', 6),
  (12, 'Reconcile', '对账', 'Reconcile', 0, 602, 0, 'frmReconcile', 6, '', '对账', '期末', 6),
  (13, 'Carryover', '结转损益', 'Carryover', 0, 603, 0, 'frmCarryover', 6, '', '结转损益', '期末', 6),
  (14, 'Empty', '空', '', 0, 0, 0, '', 1, '', '', '', 0),
  (15, 'SaleOrder', '销售单', 'SaleOrder', 0, 701, 0, 'frmSale', 7, 'Order', '销售单', '销售', 7),
  (16, 'Member', '会员', 'Member', 1, 702, 0, 'frmMember', 7, '', '会员', '会员', 7),
  (17, 'Draft', '草稿', 'Draft', 0, 703, 0, 'frmDraft', 0, '', '草稿', '销售', 7),
  (65, 'PriceList', '价格表', 'PriceList', 0, 704, 0, 'frmPrice', 7, '', '价格表', '销售', 7),
  (149, 'Promotion', '促销', 'Promotion', 0, 705, 0, 'frmPromotion', 7, '', '促销', '销售', 7),
  (225, 'Coupon', '优惠券', 'Coupon', 0, 706, 0, 'frmCoupon', 7, '', '优惠券', '销售', 7);

INSERT INTO t_MF_ModuleFunc (FModuleID, FFuncID, FAppType, FIndex) VALUES
  (0, 1, 1, 1), (0, 2, 1, 2), (0, 3, 1, 3), (0, 11, 1, 4),
  (1, 4, 1, 1), (1, 5, 1, 2), (1, 12, 1, 3),
  (2, 6, 1, 1), (2, 7, 1, 2), (2, 10, 1, 3),
  (3, 8, 1, 1), (3, 9, 1, 2), (3, 13, 1, 3),
  (11, 16, 1, 1),
  (1, 1, 2, 1), (1, 2, 2, 2), (1, 3, 2, 3),
  (2, 4, 2, 1), (2, 5, 2, 2), (2, 11, 2, 3),
  (3, 8, 2, 1), (3, 9, 2, 2),
  (1, 1, 4, 1), (1, 3, 4, 2), (1, 14, 4, 3), (1, 17, 4, 4), (1, 65, 4, 5),
  (2, 2, 4, 1), (2, 12, 4, 2), (2, 149, 4, 3),
  (3, 15, 4, 1), (3, 225, 4, 2), (3, 7, 4, 3),
  (11, 16, 4, 1);
