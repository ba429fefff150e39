/*
 * Holds a disease classification as two constant tables and hands them out as spans. The blocks
 * are ranges of codes with Korean and English titles. The 22 chapters each name the run of blocks
 * they hold, by block number rather than by copies. A range is two three-character codes joined by
 * a hyphen, the start no later than the end. consistent() walks both tables at compile time, so a
 * block inserted, renumbered or placed in the wrong chapter stops the build instead of being found
 * at run time.
 */
#include "DemoClassification.h"

namespace demo {

namespace {

// The blocks in chapter order; a block's number is its position from 1.
constexpr ClassificationBlock kBlocks[] = {
    // I A00-B99 특정 감염성 및 기생충성 질환
    {1, "A00-A09", "장감염 질환", "Intestinal infectious diseases"},
    {2, "A15-A19", "결핵", "Tuberculosis"},
    {3, "A20-A28", "특정 인수공통 세균성 질환", "Certain zoonotic bacterial diseases"},
    {4, "A30-A49", "기타 세균성 질환", "Other bacterial diseases"},
    {5, "A50-A64", "주로 성행위로 전파되는 감염", "Infections with a predominantly sexual mode of transmission"},
    {6, "A65-A69", "기타 스피로헤타 질환", "Other spirochaetal diseases"},
    {7, "A70-A74", "클라미디아에 의한 기타 질환", "Other diseases caused by chlamydiae"},
    {8, "A75-A79", "리케차병", "Rickettsioses"},
    {9, "A80-A89", "중추신경계통의 바이러스 감염", "Viral infections of the central nervous system"},
    {10, "A90-A99", "절지동물매개 바이러스열 및 바이러스출혈열",
     "Arthropod-borne viral fevers and viral haemorrhagic fevers"},
    {11, "B00-B09", "피부 및 점막 병변이 특징인 바이러스 감염", "Viral infections of skin and mucous membrane lesions"},
    {12, "B15-B19", "바이러스간염", "Viral hepatitis"},
    {13, "B20-B24", "인체면역결핍바이러스병", "Human immunodeficiency virus [HIV] disease"},
    {14, "B25-B34", "기타 바이러스 질환", "Other viral diseases"},
    {15, "B35-B49", "진균증", "Mycoses"},
    {16, "B50-B64", "원충 질환", "Protozoal diseases"},
    {17, "B65-B83", "연충증", "Helminthiases"},
    {18, "B85-B89", "이기생충증, 진드기증 및 기타 체외기생충증", "Pediculosis, acariasis and other infestations"},
    {19, "B90-B94", "감염성 및 기생충성 질환의 후유증", "Sequelae of infectious and parasitic diseases"},
    {20, "B95-B98", "세균, 바이러스 및 기타 감염원", "Bacterial, viral and other infectious agents"},
    {21, "B99-B99", "기타 감염성 질환", "Other infectious diseases"},

    // II C00-D48 신생물
    {22, "C00-C14", "입술, 구강 및 인두의 악성 신생물", "Malignant neoplasms of lip, oral cavity and pharynx"},
    {23, "C15-C26", "소화기관의 악성 신생물", "Malignant neoplasms of digestive organs"},
    {24, "C30-C39", "호흡기 및 흉곽내기관의 악성 신생물", "Malig. neoplasms of respiratory and intrathoracic organs"},
    {25, "C40-C41", "골 및 관절연골의 악성 신생물", "Malignant neoplasms of bone and articular cartilage"},
    {26, "C43-C44", "피부의 흑색종 및 기타 악성 신생물", "Melanoma and other malignant neoplasms of skin"},
    {27, "C45-C49", "중피성 및 연조직의 악성 신생물", "Malignant neoplasms of mesothelial and soft tissue"},
    {28, "C50-C50", "유방의 악성 신생물", "Malignant neoplasm of breast"},
    {29, "C51-C58", "여성 생식기관의 악성 신생물", "Malignant neoplasms of female genital organs"},
    {30, "C60-C63", "남성 생식기관의 악성 신생물", "Malignant neoplasms of male genital organs"},
    {31, "C64-C68", "요로의 악성 신생물", "Malignant neoplasms of urinary tract"},
    {32, "C69-C72", "눈, 뇌 및 중추신경계통 기타 부분의 악성 신생물",
     "Malig. neoplasms of eye, brain and other parts of CNS"},
    {33, "C73-C75", "갑상선 및 기타 내분비선의 악성 신생물", "Malig. neoplasms of thyroid and other endocrine glands"},
    {34, "C76-C80", "불명확, 이차성 및 상세불명 부위의 악성 신생물",
     "Malig. neoplasms of ill-defined, secondary, unsp. sites"},
    {35, "C81-C96", "림프, 조혈 및 관련 조직의 악성 신생물", "Malig. neoplasms of lymphoid, haematopoietic tissue"},
    {36, "C97-C97", "독립된 여러 부위의 (원발성) 악성 신생물",
     "Malig. neoplasms of independent (primary) multiple sites"},
    {37, "D00-D09", "제자리 신생물", "In situ neoplasms"},
    {38, "D10-D36", "양성 신생물", "Benign neoplasms"},
    {39, "D37-D48", "행동양식 불명 또는 미상의 신생물", "Neoplasms of uncertain or unknown behaviour"},

    // III D50-D89 혈액 및 조혈기관의 질환과 면역메커니즘을 침범한 특정 장애
    {40, "D50-D53", "영양성 빈혈", "Nutritional anaemias"},
    {41, "D55-D59", "용혈성 빈혈", "Haemolytic anaemias"},
    {42, "D60-D64", "무형성 및 기타 빈혈", "Aplastic and other anaemias"},
    {43, "D65-D69", "응고결함, 자색반 및 기타 출혈성 병태", "Coagulation defects, purpura, other haemorrhagic cond."},
    {44, "D70-D77", "혈액 및 조혈기관의 기타 질환", "Other diseases of blood and blood-forming organs"},
    {45, "D80-D89", "면역메커니즘을 침범한 특정 장애", "Certain disorders involving the immune mechanism"},

    // IV E00-E90 내분비, 영양 및 대사 질환
    {46, "E00-E07", "갑상선의 장애", "Disorders of thyroid gland"},
    {47, "E10-E14", "당뇨병", "Diabetes mellitus"},
    {48, "E15-E16", "포도당 조절 및 췌장 내분비의 기타 장애", "Other disorders of glucose regulation and pancreas"},
    {49, "E20-E35", "기타 내분비선의 장애", "Disorders of other endocrine glands"},
    {50, "E40-E46", "영양실조", "Malnutrition"},
    {51, "E50-E64", "기타 영양결핍", "Other nutritional deficiencies"},
    {52, "E65-E68", "비만 및 기타 과영양", "Obesity and other hyperalimentation"},
    {53, "E70-E90", "대사장애", "Metabolic disorders"},

    // V F00-F99 정신 및 행동 장애
    {54, "F00-F09", "증상성을 포함하는 기질성 정신장애", "Organic, including symptomatic, mental disorders"},
    {55, "F10-F19", "정신활성물질 사용에 의한 정신 및 행동 장애", "Disorders due to psychoactive substance use"},
    {56, "F20-F29", "조현병, 조현형 및 망상성 장애", "Schizophrenia, schizotypal and delusional disorders"},
    {57, "F30-F39", "기분[정동] 장애", "Mood [affective] disorders"},
    {58, "F40-F48", "신경성, 스트레스-연관 및 신체형 장애", "Neurotic, stress-related and somatoform disorders"},
    {59, "F50-F59", "생리적 장애 및 신체적 요인과 연관된 행동증후군",
     "Behavioural syndromes with physiological disturbances"},
    {60, "F60-F69", "성인 인격 및 행동의 장애", "Disorders of adult personality and behaviour"},
    {61, "F70-F79", "정신지체", "Mental retardation"},
    {62, "F80-F89", "심리적 발달의 장애", "Disorders of psychological development"},
    {63, "F90-F98", "소아기 및 청소년기에 주로 발병하는 행동 및 정서 장애",
     "Behav. and emotional disorders, onset in childhood"},
    {64, "F99-F99", "상세불명의 정신장애", "Unspecified mental disorder"},

    // VI G00-G99 신경계통의 질환
    {65, "G00-G09", "중추신경계통의 염증성 질환", "Inflammatory diseases of the central nervous system"},
    {66, "G10-G14", "주로 중추신경계통에 영향을 주는 계통성 위축", "Systemic atrophies primarily affecting the CNS"},
    {67, "G20-G26", "추체외로 및 운동 장애", "Extrapyramidal and movement disorders"},
    {68, "G30-G32", "신경계통의 기타 퇴행성 질환", "Other degenerative diseases of the nervous system"},
    {69, "G35-G37", "중추신경계통의 탈수초성 질환", "Demyelinating diseases of the central nervous system"},
    {70, "G40-G47", "삽화성 및 발작성 장애", "Episodic and paroxysmal disorders"},
    {71, "G50-G59", "신경, 신경뿌리 및 신경얼기의 장애", "Nerve, nerve root and plexus disorders"},
    {72, "G60-G64", "다발신경병증 및 말초신경계통의 기타 장애", "Polyneuropathies, other peripheral nervous disorders"},
    {73, "G70-G73", "신경근접합부 및 근육의 질환", "Diseases of myoneural junction and muscle"},
    {74, "G80-G83", "뇌성마비 및 기타 마비증후군", "Cerebral palsy and other paralytic syndromes"},
    {75, "G90-G99", "신경계통의 기타 장애", "Other disorders of the nervous system"},

    // VII H00-H59 눈 및 눈 부속기의 질환
    {76, "H00-H06", "눈꺼풀, 눈물계통 및 안와의 장애", "Disorders of eyelid, lacrimal system and orbit"},
    {77, "H10-H13", "결막의 장애", "Disorders of conjunctiva"},
    {78, "H15-H22", "공막, 각막, 홍채 및 섬모체의 장애", "Disorders of sclera, cornea, iris and ciliary body"},
    {79, "H25-H28", "수정체의 장애", "Disorders of lens"},
    {80, "H30-H36", "맥락막 및 망막의 장애", "Disorders of choroid and retina"},
    {81, "H40-H42", "녹내장", "Glaucoma"},
    {82, "H43-H45", "유리체 및 안구의 장애", "Disorders of vitreous body and globe"},
    {83, "H46-H48", "시신경 및 시각경로의 장애", "Disorders of optic nerve and visual pathways"},
    {84, "H49-H52", "안구근육, 양안운동, 조절 및 굴절의 장애",
     "Disorders of ocular muscles, accommodation, refraction"},
    {85, "H53-H54", "시각장애 및 맹", "Visual disturbances and blindness"},
    {86, "H55-H59", "눈 및 눈 부속기의 기타 장애", "Other disorders of eye and adnexa"},

    // VIII H60-H95 귀 및 유돌의 질환
    {87, "H60-H62", "외이의 질환", "Diseases of external ear"},
    {88, "H65-H75", "중이 및 유돌의 질환", "Diseases of middle ear and mastoid"},
    {89, "H80-H83", "내이의 질환", "Diseases of inner ear"},
    {90, "H90-H95", "귀의 기타 장애", "Other disorders of ear"},

    // IX I00-I99 순환계통의 질환
    {91, "I00-I02", "급성 류마티스열", "Acute rheumatic fever"},
    {92, "I05-I09", "만성 류마티스심장질환", "Chronic rheumatic heart diseases"},
    {93, "I10-I15", "고혈압성 질환", "Hypertensive diseases"},
    {94, "I20-I25", "허혈성 심장질환", "Ischaemic heart diseases"},
    {95, "I26-I28", "폐성 심장병 및 폐순환의 질환", "Pulmonary heart disease, diseases of pulmonary circ."},
    {96, "I30-I52", "기타 형태의 심장병", "Other forms of heart disease"},
    {97, "I60-I69", "뇌혈관질환", "Cerebrovascular diseases"},
    {98, "I70-I79", "동맥, 세동맥 및 모세혈관의 질환", "Diseases of arteries, arterioles and capillaries"},
    {99, "I80-I89", "달리 분류되지 않은 정맥, 림프관 및 림프절의 질환",
     "Diseases of veins, lymphatic vessels and nodes, NEC"},
    {100, "I95-I99", "순환계통의 기타 및 상세불명의 장애", "Other and unspecified disorders of the circulatory system"},

    // X J00-J99 호흡계통의 질환
    {101, "J00-J06", "급성 상기도감염", "Acute upper respiratory infections"},
    {102, "J09-J18", "인플루엔자 및 폐렴", "Influenza and pneumonia"},
    {103, "J20-J22", "기타 급성 하기도감염", "Other acute lower respiratory infections"},
    {104, "J30-J39", "상기도의 기타 질환", "Other diseases of upper respiratory tract"},
    {105, "J40-J47", "만성 하기도질환", "Chronic lower respiratory diseases"},
    {106, "J60-J70", "외부요인에 의한 폐질환", "Lung diseases due to external agents"},
    {107, "J80-J84", "주로 간질에 영향을 주는 기타 호흡기질환",
     "Other respiratory diseases affecting the interstitium"},
    {108, "J85-J86", "하기도의 화농성 및 괴사성 병태", "Suppurative, necrotic conditions of lower resp. tract"},
    {109, "J90-J94", "흉막의 기타 질환", "Other diseases of pleura"},
    {110, "J95-J99", "호흡계통의 기타 질환", "Other diseases of the respiratory system"},

    // XI K00-K93 소화계통의 질환
    {111, "K00-K14", "구강, 침샘 및 턱의 질환", "Diseases of oral cavity, salivary glands and jaws"},
    {112, "K20-K31", "식도, 위 및 십이지장의 질환", "Diseases of oesophagus, stomach and duodenum"},
    {113, "K35-K38", "충수의 질환", "Diseases of appendix"},
    {114, "K40-K46", "탈장", "Hernia"},
    {115, "K50-K52", "비감염성 장염 및 결장염", "Noninfective enteritis and colitis"},
    {116, "K55-K64", "장의 기타 질환", "Other diseases of intestines"},
    {117, "K65-K67", "복막의 질환", "Diseases of peritoneum"},
    {118, "K70-K77", "간의 질환", "Diseases of liver"},
    {119, "K80-K87", "담낭, 담도 및 췌장의 장애", "Disorders of gallbladder, biliary tract and pancreas"},
    {120, "K90-K93", "소화계통의 기타 질환", "Other diseases of the digestive system"},

    // XII L00-L99 피부 및 피하조직의 질환
    {121, "L00-L08", "피부 및 피하조직의 감염", "Infections of the skin and subcutaneous tissue"},
    {122, "L10-L14", "수포성 장애", "Bullous disorders"},
    {123, "L20-L30", "피부염 및 습진", "Dermatitis and eczema"},
    {124, "L40-L45", "구진비늘성 장애", "Papulosquamous disorders"},
    {125, "L50-L54", "두드러기 및 홍반", "Urticaria and erythema"},
    {126, "L55-L59", "피부 및 피하조직의 방사선 관련 장애", "Radiation-related disorders of skin and subcutis"},
    {127, "L60-L75", "피부부속기의 장애", "Disorders of skin appendages"},
    {128, "L80-L99", "피부 및 피하조직의 기타 장애", "Other disorders of skin and subcutaneous tissue"},

    // XIII M00-M99 근골격계통 및 결합조직의 질환
    {129, "M00-M03", "감염성 관절병증", "Infectious arthropathies"},
    {130, "M05-M14", "염증성 다발관절병증", "Inflammatory polyarthropathies"},
    {131, "M15-M19", "관절증", "Arthrosis"},
    {132, "M20-M25", "기타 관절장애", "Other joint disorders"},
    {133, "M30-M36", "전신 결합조직장애", "Systemic connective tissue disorders"},
    {134, "M40-M43", "변형성 등병증", "Deforming dorsopathies"},
    {135, "M45-M49", "척추병증", "Spondylopathies"},
    {136, "M50-M54", "기타 등병증", "Other dorsopathies"},
    {137, "M60-M63", "근육의 장애", "Disorders of muscles"},
    {138, "M65-M68", "윤활막 및 힘줄의 장애", "Disorders of synovium and tendon"},
    {139, "M70-M79", "기타 연조직장애", "Other soft tissue disorders"},
    {140, "M80-M85", "골밀도 및 골구조의 장애", "Disorders of bone density and structure"},
    {141, "M86-M90", "기타 골병증", "Other osteopathies"},
    {142, "M91-M94", "연골병증", "Chondropathies"},
    {143, "M95-M99", "근골격계통 및 결합조직의 기타 장애", "Other musculoskeletal and connective tissue disorders"},

    // XIV N00-N99 비뇨생식계통의 질환
    {144, "N00-N08", "사구체질환", "Glomerular diseases"},
    {145, "N10-N16", "신세뇨관-간질성 질환", "Renal tubulo-interstitial diseases"},
    {146, "N17-N19", "신부전", "Renal failure"},
    {147, "N20-N23", "요로결석증", "Urolithiasis"},
    {148, "N25-N29", "신장 및 요관의 기타 장애", "Other disorders of kidney and ureter"},
    {149, "N30-N39", "비뇨계통의 기타 질환", "Other diseases of urinary system"},
    {150, "N40-N51", "남성 생식기관의 질환", "Diseases of male genital organs"},
    {151, "N60-N64", "유방의 장애", "Disorders of breast"},
    {152, "N70-N77", "여성 골반장기의 염증성 질환", "Inflammatory diseases of female pelvic organs"},
    {153, "N80-N98", "여성 생식관의 비염증성 장애", "Noninflammatory disorders of female genital tract"},
    {154, "N99-N99", "비뇨생식계통의 기타 장애", "Other disorders of the genitourinary system"},

    // XV O00-O99 임신, 출산 및 산후기
    {155, "O00-O08", "유산된 임신", "Pregnancy with abortive outcome"},
    {156, "O10-O16", "임신, 출산 및 산후기의 부종, 단백뇨 및 고혈압성 장애",
     "Oedema, proteinuria, hypertension in pregnancy"},
    {157, "O20-O29", "주로 임신과 관련된 기타 모성 장애", "Other maternal disorders related to pregnancy"},
    {158, "O30-O48", "태아, 양막강 및 가능한 분만문제와 관련된 산모관리",
     "Maternal care for fetus, amniotic cavity, delivery"},
    {159, "O60-O75", "진통 및 분만의 합병증", "Complications of labour and delivery"},
    {160, "O80-O84", "분만", "Delivery"},
    {161, "O85-O92", "주로 산후기에 관련된 합병증", "Complications predominantly related to the puerperium"},
    {162, "O94-O99", "달리 분류되지 않은 기타 산과적 병태", "Other obstetric conditions, not elsewhere classified"},

    // XVI P00-P96 출생전후기에 기원한 특정 병태
    {163, "P00-P04", "모체요인 및 임신, 진통, 분만 합병증의 영향을 받은 태아",
     "Fetus and newborn affected by maternal factors"},
    {164, "P05-P08", "임신기간 및 태아발육과 관련된 장애", "Disorders related to length of gestation, fetal growth"},
    {165, "P10-P15", "출산손상", "Birth trauma"},
    {166, "P20-P29", "출생전후기에 특이한 호흡기 및 심혈관 장애",
     "Respiratory and cardiovascular disorders, perinatal"},
    {167, "P35-P39", "출생전후기에 특이한 감염", "Infections specific to the perinatal period"},
    {168, "P50-P61", "태아 및 신생아의 출혈성 및 혈액학적 장애", "Haemorrhagic, haematological disorders of newborn"},
    {169, "P70-P74", "태아 및 신생아에 특이한 일과성 내분비 및 대사 장애",
     "Transitory endocrine, metabolic disorders of newborn"},
    {170, "P75-P78", "태아 및 신생아의 소화계통 장애", "Digestive system disorders of fetus and newborn"},
    {171, "P80-P83", "태아 및 신생아의 피부 및 체온조절을 침범한 병태",
     "Integument and temperature regulation of newborn"},
    {172, "P90-P96", "출생전후기에 기원한 기타 장애", "Other disorders originating in the perinatal period"},

    // XVII Q00-Q99 선천기형, 변형 및 염색체이상
    {173, "Q00-Q07", "신경계통의 선천기형", "Congenital malformations of the nervous system"},
    {174, "Q10-Q18", "눈, 귀, 얼굴 및 목의 선천기형", "Congenital malformations of eye, ear, face and neck"},
    {175, "Q20-Q28", "순환계통의 선천기형", "Congenital malformations of the circulatory system"},
    {176, "Q30-Q34", "호흡계통의 선천기형", "Congenital malformations of the respiratory system"},
    {177, "Q35-Q37", "입술갈림증 및 입천장갈림증", "Cleft lip and cleft palate"},
    {178, "Q38-Q45", "소화계통의 기타 선천기형", "Other congenital malformations of the digestive system"},
    {179, "Q50-Q56", "생식기관의 선천기형", "Congenital malformations of genital organs"},
    {180, "Q60-Q64", "비뇨계통의 선천기형", "Congenital malformations of the urinary system"},
    {181, "Q65-Q79", "근골격계통의 선천기형 및 변형", "Congenital malformations of the musculoskeletal system"},
    {182, "Q80-Q89", "기타 선천기형", "Other congenital malformations"},
    {183, "Q90-Q99", "달리 분류되지 않은 염색체이상", "Chromosomal abnormalities, not elsewhere classified"},

    // XVIII R00-R99 달리 분류되지 않은 증상, 징후와 임상 및 검사의 이상소견
    {184, "R00-R09", "순환계통 및 호흡계통에 관련된 증상 및 징후",
     "Symptoms, signs: circulatory and respiratory systems"},
    {185, "R10-R19", "소화계통 및 복부에 관련된 증상 및 징후", "Symptoms and signs: digestive system and abdomen"},
    {186, "R20-R23", "피부 및 피하조직에 관련된 증상 및 징후", "Symptoms and signs: skin and subcutaneous tissue"},
    {187, "R25-R29", "신경계통 및 근골격계통에 관련된 증상 및 징후",
     "Symptoms, signs: nervous and musculoskeletal systems"},
    {188, "R30-R39", "비뇨계통에 관련된 증상 및 징후", "Symptoms and signs involving the urinary system"},
    {189, "R40-R46", "인지, 지각, 감정상태 및 행동에 관련된 증상 및 징후",
     "Symptoms, signs: cognition, perception, emotion"},
    {190, "R47-R49", "말 및 음성에 관련된 증상 및 징후", "Symptoms and signs involving speech and voice"},
    {191, "R50-R69", "전신 증상 및 징후", "General symptoms and signs"},
    {192, "R70-R79", "진단명 없는 혈액검사의 이상소견", "Abnormal findings on examination of blood"},
    {193, "R80-R82", "진단명 없는 소변검사의 이상소견", "Abnormal findings on examination of urine"},
    {194, "R83-R89", "진단명 없는 기타 체액, 물질 및 조직검사의 이상소견",
     "Abnormal findings: other body fluids and tissues"},
    {195, "R90-R94", "진단명 없는 영상진단 및 기능검사의 이상소견",
     "Abnormal findings on diagnostic imaging, function tests"},
    {196, "R95-R99", "불명확하거나 알려지지 않은 사망원인", "Ill-defined and unknown causes of mortality"},

    // XIX S00-T98 손상, 중독 및 외인에 의한 특정 기타 결과
    {197, "S00-S09", "머리의 손상", "Injuries to the head"},
    {198, "S10-S19", "목의 손상", "Injuries to the neck"},
    {199, "S20-S29", "흉부의 손상", "Injuries to the thorax"},
    {200, "S30-S39", "복부, 아래등, 요추 및 골반의 손상", "Injuries to abdomen, lower back, lumbar spine, pelvis"},
    {201, "S40-S49", "어깨 및 위팔의 손상", "Injuries to the shoulder and upper arm"},
    {202, "S50-S59", "팔꿈치 및 아래팔의 손상", "Injuries to the elbow and forearm"},
    {203, "S60-S69", "손목 및 손의 손상", "Injuries to the wrist and hand"},
    {204, "S70-S79", "엉덩이 및 넓적다리의 손상", "Injuries to the hip and thigh"},
    {205, "S80-S89", "무릎 및 아래다리의 손상", "Injuries to the knee and lower leg"},
    {206, "S90-S99", "발목 및 발의 손상", "Injuries to the ankle and foot"},
    {207, "T00-T07", "여러 신체부위를 침범한 손상", "Injuries involving multiple body regions"},
    {208, "T08-T14", "몸통, 사지 또는 신체부위의 상세불명 부분의 손상",
     "Injuries to unspecified part of trunk, limb or body"},
    {209, "T15-T19", "자연개구부를 통하여 들어온 이물의 영향",
     "Effects of foreign body entering through natural orifice"},
    {210, "T20-T25", "부위가 명시된 신체 외부표면의 화상 및 부식",
     "Burns and corrosions of external body surface, by site"},
    {211, "T26-T28", "눈 및 내부기관에 국한된 화상 및 부식", "Burns and corrosions of eye and internal organs"},
    {212, "T29-T32", "여러 부위 및 상세불명 부위의 화상 및 부식",
     "Burns and corrosions of multiple and unspecified regions"},
    {213, "T33-T35", "동상", "Frostbite"},
    {214, "T36-T50", "약물, 약제 및 생물학적 물질에 의한 중독",
     "Poisoning by drugs, medicaments and biological subst."},
    {215, "T51-T65", "주로 약용이 아닌 물질의 독성효과", "Toxic effects of substances chiefly nonmedicinal"},
    {216, "T66-T78", "외인의 기타 및 상세불명의 영향", "Other and unspecified effects of external causes"},
    {217, "T79-T79", "외상의 특정 조기합병증", "Certain early complications of trauma"},
    {218, "T80-T88", "달리 분류되지 않은 외과적 및 내과적 치료의 합병증",
     "Complications of surgical and medical care, NEC"},
    {219, "T90-T98", "손상, 중독 및 외인에 의한 기타 결과의 후유증",
     "Sequelae of injuries, poisoning and external causes"},

    // XX V01-Y98 질병이환 및 사망의 외인
    {220, "V01-V09", "운수사고에서 다친 보행자", "Pedestrian injured in transport accident"},
    {221, "V10-V19", "운수사고에서 다친 자전거 탑승자", "Pedal cyclist injured in transport accident"},
    {222, "V20-V29", "운수사고에서 다친 모터사이클 탑승자", "Motorcycle rider injured in transport accident"},
    {223, "V30-V39", "운수사고에서 다친 삼륜자동차 탑승자", "Occupant of three-wheeled motor vehicle injured"},
    {224, "V40-V49", "운수사고에서 다친 승용차 탑승자", "Car occupant injured in transport accident"},
    {225, "V50-V59", "운수사고에서 다친 픽업트럭 또는 밴 탑승자", "Occupant of pick-up truck or van injured"},
    {226, "V60-V69", "운수사고에서 다친 대형화물차 탑승자", "Occupant of heavy transport vehicle injured"},
    {227, "V70-V79", "운수사고에서 다친 버스 탑승자", "Bus occupant injured in transport accident"},
    {228, "V80-V89", "기타 육상 운수사고", "Other land transport accidents"},
    {229, "V90-V94", "수상 운수사고", "Water transport accidents"},
    {230, "V95-V97", "항공 및 우주 운수사고", "Air and space transport accidents"},
    {231, "V98-V99", "기타 및 상세불명의 운수사고", "Other and unspecified transport accidents"},
    {232, "W00-W19", "낙상", "Falls"},
    {233, "W20-W49", "무생물성 기계적 힘에 노출", "Exposure to inanimate mechanical forces"},
    {234, "W50-W64", "생물성 기계적 힘에 노출", "Exposure to animate mechanical forces"},
    {235, "W65-W74", "불의의 익사 및 익수", "Accidental drowning and submersion"},
    {236, "W75-W84", "호흡의 기타 불의의 위협", "Other accidental threats to breathing"},
    {237, "W85-W99", "전류, 방사선 및 극단적 기온 및 기압에 노출", "Electric current, radiation, extreme temperature"},
    {238, "X00-X09", "연기, 불 및 불꽃에 노출", "Exposure to smoke, fire and flames"},
    {239, "X10-X19", "열 및 뜨거운 물질과의 접촉", "Contact with heat and hot substances"},
    {240, "X20-X29", "유독성 동물 및 식물과의 접촉", "Contact with venomous animals and plants"},
    {241, "X30-X39", "자연의 힘에 노출", "Exposure to forces of nature"},
    {242, "X40-X49", "유해물질에 의한 불의의 중독 및 노출", "Accidental poisoning by and exposure to noxious subst."},
    {243, "X50-X57", "과로, 여행 및 궁핍", "Overexertion, travel and privation"},
    {244, "X58-X59", "기타 및 상세불명 요인에 불의의 노출", "Accidental exposure to other and unspecified factors"},
    {245, "X60-X84", "고의적 자해", "Intentional self-harm"},
    {246, "X85-Y09", "가해", "Assault"},
    {247, "Y10-Y34", "의도 미확인 사건", "Event of undetermined intent"},
    {248, "Y35-Y36", "법적 개입 및 전쟁행위", "Legal intervention and operations of war"},
    {249, "Y40-Y59", "치료시 유해작용을 나타낸 약물, 약제 및 생물학적 물질",
     "Drugs and biological substances causing adverse effects"},
    {250, "Y60-Y69", "외과적 및 내과적 치료 중 환자의 재난", "Misadventures to patients during surgical, medical care"},
    {251, "Y70-Y82", "진단 및 치료에 사용되어 유해사건과 관련된 의료장치",
     "Medical devices with adverse incidents in use"},
    {252, "Y83-Y84", "이상반응이나 후기합병증을 일으킨 외과적 및 기타 처치",
     "Procedures as cause of abnormal reaction of the patient"},
    {253, "Y85-Y89", "질병이환 및 사망의 외인의 후유증", "Sequelae of external causes of morbidity and mortality"},
    {254, "Y90-Y98", "달리 분류된 질병이환 및 사망 원인과 관련된 보충요인",
     "Supplementary factors related to causes elsewhere"},

    // XXI Z00-Z99 건강상태 및 보건서비스 접촉에 영향을 주는 요인
    {255, "Z00-Z13", "검사 및 조사를 위하여 보건서비스와 접하고 있는 사람",
     "Health services for examination and investigation"},
    {256, "Z20-Z29", "전염성 질환과 관련된 잠재적 건강위험이 있는 사람",
     "Potential health hazards: communicable diseases"},
    {257, "Z30-Z39", "생식과 관련된 상황에서 보건서비스와 접하고 있는 사람", "Health services related to reproduction"},
    {258, "Z40-Z54", "특정 처치와 보건관리를 위하여 보건서비스와 접한 사람",
     "Health services for specific procedures and care"},
    {259, "Z55-Z65", "사회경제적 및 정신사회적 상황과 관련된 건강위험",
     "Potential health hazards: socioeconomic, psychosocial"},
    {260, "Z70-Z76", "기타 상황에서 보건서비스와 접하고 있는 사람", "Health services in other circumstances"},
    {261, "Z80-Z99", "가족력, 개인력 및 건강상태에 영향을 주는 특정 병태",
     "Family and personal history, conditions of health status"},

    // XXII U00-U99 특수목적 코드
    {262, "U00-U19", "원인불명의 신종질환의 임시적 지정", "Provisional assignment of new diseases, uncertain cause"},
    {263, "U20-U33", "한의병명", "Korean medicine disease names"},
    {264, "U50-U79", "한의병증", "Korean medicine patterns"},
    {265, "U80-U89", "항생제 내성 세균성 병원체", "Bacterial agents resistant to antibiotics"},
    {266, "U95-U98", "사상체질병증", "Sasang constitutional patterns"},
};

constexpr ClassificationChapter kChapters[] = {
    {"I", "A00-B99", "특정 감염성 및 기생충성 질환", 1, 21},
    {"II", "C00-D48", "신생물", 22, 39},
    {"III", "D50-D89", "혈액 및 조혈기관의 질환과 면역메커니즘을 침범한 특정 장애", 40, 45},
    {"IV", "E00-E90", "내분비, 영양 및 대사 질환", 46, 53},
    {"V", "F00-F99", "정신 및 행동 장애", 54, 64},
    {"VI", "G00-G99", "신경계통의 질환", 65, 75},
    {"VII", "H00-H59", "눈 및 눈 부속기의 질환", 76, 86},
    {"VIII", "H60-H95", "귀 및 유돌의 질환", 87, 90},
    {"IX", "I00-I99", "순환계통의 질환", 91, 100},
    {"X", "J00-J99", "호흡계통의 질환", 101, 110},
    {"XI", "K00-K93", "소화계통의 질환", 111, 120},
    {"XII", "L00-L99", "피부 및 피하조직의 질환", 121, 128},
    {"XIII", "M00-M99", "근골격계통 및 결합조직의 질환", 129, 143},
    {"XIV", "N00-N99", "비뇨생식계통의 질환", 144, 154},
    {"XV", "O00-O99", "임신, 출산 및 산후기", 155, 162},
    {"XVI", "P00-P96", "출생전후기에 기원한 특정 병태", 163, 172},
    {"XVII", "Q00-Q99", "선천기형, 변형 및 염색체이상", 173, 183},
    {"XVIII", "R00-R99", "달리 분류되지 않은 증상, 징후와 임상 및 검사의 이상소견", 184, 196},
    {"XIX", "S00-T98", "손상, 중독 및 외인에 의한 특정 기타 결과", 197, 219},
    {"XX", "V01-Y98", "질병이환 및 사망의 외인", 220, 254},
    {"XXI", "Z00-Z99", "건강상태 및 보건서비스 접촉에 영향을 주는 요인", 255, 261},
    {"XXII", "U00-U99", "특수목적 코드", 262, 266},
};

// The three characters of a code ("A09") compare in code order.
constexpr int compareCodes(const char *a, const char *b)
{
    // Plain character comparison is code order here, because each position holds the same kind of
    // character in both codes. "A09" against "A15" differs first at the second character, '0'
    // before '1', giving -1; "B99" against "C00" is decided by the letter.
    for (int i = 0; i < 3; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    // All three characters alike gives 0, which wellFormedRange accepts, so a one-code block such
    // as "C50-C50" is valid.
    return 0;
}

// True only for exactly seven characters in the form code, hyphen, code, with the start not after
// the end. "B99-B99" passes, "A09-A00" fails the order test, and a six-character "A0-A09" fails
// because a terminator turns up among the first seven.
constexpr bool wellFormedRange(const char *range)
{
    // Stops at the first terminator, so the reads of range[3] and range[7] below never go past the
    // end of a shorter string.
    for (int i = 0; i < 7; ++i) {
        if (range[i] == '\0')
            return false;
    }
    // range[7] must be the terminator, so an eighth character is rejected; range + 4 is the end
    // code, compared with the start.
    return range[3] == '-' && range[7] == '\0' && compareCodes(range, range + 4) <= 0;
}

// Blocks are numbered 1, 2, ... without gaps; each chapter takes the blocks following the previous one's; every
// block lies inside its chapter's range and after the block before it.
constexpr bool consistent()
{
    // Taken from the array itself, so adding a block needs no count changed by hand.
    constexpr int blockCount = int(sizeof(kBlocks) / sizeof(kBlocks[0]));
    for (int i = 0; i < blockCount; ++i) {
        // A block's number must be its position plus one: block 47 sits at index 46. A block
        // inserted in the middle forces every later block and every later chapter's numbers to
        // move up by one.
        if (kBlocks[i].number != i + 1 || !wellFormedRange(kBlocks[i].range))
            return false;
    }
    // The block number the next chapter must start at.
    int next = 1;
    for (const ClassificationChapter &chapter : kChapters) {
        // Chains the chapters: each starts right after the one before ends, and lastBlock below
        // firstBlock rejects a chapter with no blocks.
        if (!wellFormedRange(chapter.range) || chapter.firstBlock != next || chapter.lastBlock < chapter.firstBlock)
            return false;
        for (int number = chapter.firstBlock; number <= chapter.lastBlock; ++number) {
            // Block n is at index n - 1. A lastBlock past the table's end makes this an
            // out-of-bounds read, which is not allowed in a constant expression, so the
            // static_assert below then fails to compile.
            const char *range = kBlocks[number - 1].range;
            // Each block lies inside its chapter. "A00-A09" in "A00-B99" gives 0 for the starts
            // and -1 for the ends and passes; a block "D50-D53" placed in chapter II ("C00-D48")
            // fails because D53 comes after D48.
            if (compareCodes(range, chapter.range) < 0 || compareCodes(range + 4, chapter.range + 4) > 0)
                return false;
            // Within a chapter each block must start after the previous one ends. Gaps are
            // allowed: A10 to A14 lie in no block, yet "A09" before "A15" passes. A block starting
            // on the code the previous one ended with fails. The first block of a chapter is not
            // compared with the last of the chapter before, which lets U00 follow Z99.
            if (number > chapter.firstBlock && compareCodes(kBlocks[number - 2].range + 4, range) >= 0)
                return false;
        }
        // The next chapter must begin one past this chapter's last block.
        next = chapter.lastBlock + 1;
    }
    // The last chapter must end on the last block, so every block belongs to some chapter: with
    // 266 blocks, next must be 267.
    return next == blockCount + 1;
}

// Exactly 22 chapters; adding or removing one fails the build here.
static_assert(sizeof(kChapters) / sizeof(kChapters[0]) == 22);
// The block count may not exceed 303. The table holds 266, and this bound is checked apart from
// consistent().
static_assert(sizeof(kBlocks) / sizeof(kBlocks[0]) <= 303);
// The whole check runs at compile time. A failure points at this line and not at the faulty entry,
// so the entry has to be found by the rules in consistent().
static_assert(consistent());

} // namespace

// A span over the constant table, which lives for the whole program. Blocks come in table order,
// and block n is at index n - 1, which turns a chapter's firstBlock and lastBlock into indexes.
std::span<const ClassificationBlock> classificationBlocks()
{
    return kBlocks;
}

// A span over the chapters in numeral order, which lives for the whole program; each chapter's
// block numbers point into classificationBlocks().
std::span<const ClassificationChapter> classificationChapters()
{
    return kChapters;
}

} // namespace demo
