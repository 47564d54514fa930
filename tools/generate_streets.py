#!/usr/bin/env python3
"""Writes data/streets.tsv, the stand-in street index shipped with Vellarin.

The publisher's index is not ours to ship, so this script builds one of the
same shape: 11,978 records whose counts, forms, order and telling records are
those of the original. It builds the index constructively: first every record
and special form the original is known to have, then ordinary names that fill
each community up to its count, keeping a tally of every figure as it goes.
At the end it measures the finished index afresh and stops with an error if
any figure is off, so a change here can never silently bend the data.

Deterministic: one seeded random generator, no iteration over sets or hash
order. Standard library only.

    python3 tools/generate_streets.py [output.tsv]     (default data/streets.tsv)

The same figures can be checked on an existing file, and the script's replica
of the matcher can list what a table of searches finds in one, for the C++
test that compares the compiled matcher with it:

    python3 tools/generate_streets.py --check data/streets.tsv
    python3 tools/generate_streets.py --searches data/streets.tsv [output]
"""

import os
import random
import re
import sys
from collections import Counter

# The build runs this script from the source tree, and leaves the tree as it is.
sys.dont_write_bytecode = True
from write_atomically import write_file_atomically  # noqa: E402 (after the line above)

SEED = 1998

# ---------------------------------------------------------------------------
# The two reference tables, as the program compiles them.

COMMUNITIES = [
    ("Abbotsford", "AB", 1127), ("Anmore", "AN", 49), ("Belcarra", "BE", 18),
    ("Burnaby", "BU", 1002), ("Chilliwack", "CH", 845), ("Coquitlam", "CO", 995),
    ("Delta", "DE", 359), ("Fraser Valley Dist.", "FVD", 304),
    ("Harrison Hot Springs", "HHS", 37), ("Hope", "HO", 129), ("Kent", "KE", 127),
    ("Ladner", "LA", 138), ("Langley", "LN", 137), ("Lions Bay", "LB", 29),
    ("Maple Ridge", "MR", 318), ("Mission", "MI", 517), ("New Westminster", "NW", 276),
    ("N. Vancouver City", "NVC", 84), ("N. Vancouver Dist.", "NVD", 750),
    ("Pitt Meadows", "P.Me", 123), ("Point Roberts", "PR", 151), ("Port Coquitlam", "PC", 458),
    ("Port Moody", "PM", 258), ("Richmond", "RI", 1078), ("Squamish", "SQ", 209),
    ("Surrey", "SU", 550), ("Tsawwassen", "TS", 152), ("University of BC", "UBC", 61),
    ("Vancouver", "VA", 906), ("West Vancouver", "WV", 475), ("Whistler", "WH", 223),
    ("White Rock", "WR", 93),
]
CODES = [c for _, c, _ in COMMUNITIES]
TARGET = {c: n for _, c, n in COMMUNITIES}

STREET_TYPES = [
    ("ALLEY", ["AL"]), ("AVENUE", ["AVE"]), ("BOULEVARD", ["BLVD", "BVD"]),
    ("CIRCLE", ["CIR", "CL"]), ("CORNERS", []), ("COURT", ["COURTWAY", "CRT", "CT"]),
    ("CRESCENT", ["CR", "CRE", "CRES"]), ("CROSS", ["CROSSING"]), ("DOWNS", []),
    ("DRIVE", ["DR"]), ("EXPWY", ["EXWY"]), ("EXTENSION", ["EXT"]),
    ("GARDENS", ["GDN", "GDNS"]), ("GLEN", ["GL", "GN"]), ("GROVE", ["GR", "GV"]),
    ("GATE", ["GT", "GTWY"]), ("HEIGHTS", ["HGTS", "HTS"]), ("HILL", ["HILLS", "HL"]),
    ("HOLE", []), ("HOLLOW", ["HLW"]), ("ISLAND", ["ISLANDS"]),
    ("LANDING", ["LD", "LDG", "LDNG"]), ("LANE", ["LANES", "LN", "LANEWAY", "LNWY"]),
    ("LINE", ["LN"]), ("MANOR", ["MNR"]), ("MEADOW", ["MEADOWAY", "MEADOWS"]),
    ("MEWS", []), ("PARK", ["PARKLANE", "PARKWAY", "PK", "PKWY"]), ("PASS", ["PASSAGE"]),
    ("PATH", []), ("PATHWAY", ["PTHWY", "PTHY", "PTWY"]), ("PLACE", ["PL", "PLACEWAY"]),
    ("POINT", ["PT"]), ("PROM", ["PROMENADE"]), ("QUAY", []), ("RIDGE", ["RI"]),
    ("ROAD", ["RD"]), ("ROADWAY", ["RDWY"]), ("RUN", []), ("SIDEROAD", ["SDRD"]),
    ("SQUARE", ["SQ"]), ("STREET", ["ST"]), ("TERRACE", ["TER", "TERR"]),
    ("TOWNLINE", []), ("TRAIL", ["TR", "TRAILWAY"]), ("WALK", ["WK", "WALKWAY"]),
    ("WAY", ["WY"]), ("WOOD", ["WOODLANDS", "WOODS", "WOODWAY"]),
]
TYPE_WORDS = sorted({w for n, v in STREET_TYPES for w in [n] + v})

# ---------------------------------------------------------------------------
# The figures the finished index must show.

RECORDS = 11978
ALPHA_PART = 11916
DISTINCT_NAMES = 10225
REPEATED_NAMES = 1222
LAST_WORDS = {
    "ST.": 2078, "PL.": 1817, "AVE.": 1672, "RD.": 1649, "DR.": 1529, "CT.": 885,
    "CR.": 763, "WY.": 370, "LN.": 303, "GT.": 74, "BLVD.": 69, "CL.": 68,
    "TER.": 58, "HWY.": 30,
}
# The street types that find the names ending in each of those words.
LAST_WORD_TYPES = {
    "ST.": ["STREET"], "PL.": ["PLACE"], "AVE.": ["AVENUE"], "RD.": ["ROAD"], "DR.": ["DRIVE"],
    "CT.": ["COURT"], "CR.": ["CRESCENT"], "WY.": ["WAY"], "LN.": ["LANE", "LINE"], "GT.": ["GATE"],
    "BLVD.": ["BOULEVARD"], "CL.": ["CIRCLE"], "TER.": ["TERRACE"], "HWY.": ["WAY"],
}
NO_TYPE_NAMES = 202
NO_TYPE_ENDINGS = {"MS.": 27, "BY.": 18, "WYND": 14, "FSR": 14, "WYND.": 13,
                   "DIV.": 10, "MALL": 7, ", THE": 6, "LOOP": 5, "ROW": 4}
DIRECTION_PASSES = {"N": 45, "S": 22, "E": 43, "W": 37}
PAGE_FORMS = {"single": 10998, "list": 778, "range": 17, "ranges and numbers": 5,
              "roman": 171, "roman list": 5, "irregular": 4}
DUPLICATE_PAIRS = 18          # records repeated field for field, as pairs
ADJACENT_DUPLICATE_PAIRS = 16
NAME_COMMUNITY_PAIRS = 57     # (name, community) occurring twice, the 18 above included

LETTERS = "ABCDEFGHJKLMNPQRSTUVWXYZ"  # grid letters: no I, no O
# The irregular pages, each on one record only: (name, community).
IRREGULAR_PAGES = {"?": ("KOERNER RD.", "P.Me"), ",180": ("CHESTNUT ST.", "WR"),
                   ",47": ("PIONEER WY.", "PC"), "32,,33": ("LINCOLN AVE.", "CO")}

# ---------------------------------------------------------------------------
# Matching and ordering, as the program does them.

_FOLD = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz")


def fold(s):
    """The index's sort key: byte by byte, ASCII letters without case."""
    return s.translate(_FOLD)


# The matcher's fold: Windows-1252 lower case, that is the ASCII letters, the
# capitals A grave to thorn but the multiplication sign, and four capitals
# between 0x80 and 0x9F. The index's text is read as latin-1, one character a
# byte, so a character's code is its byte.
_MATCH_FOLD = {c: c + 32 for c in list(range(0x41, 0x5B)) + list(range(0xC0, 0xDF)) if c != 0xD7}
_MATCH_FOLD.update({0x8A: 0x9A, 0x8C: 0x9C, 0x8E: 0x9E, 0x9F: 0xFF})


def match_fold(s):
    return s.translate(_MATCH_FOLD)


def starts_with_nocase(text, prefix):
    return len(prefix) <= len(text) and match_fold(text[:len(prefix)]) == match_fold(prefix)


def ends_with_word(base, word):
    return len(word) <= len(base) and match_fold(base[len(base) - len(word):]) == match_fold(word)


def compare(name, query="", type_index=-1, direction=""):
    """0 when the name satisfies query, type and direction, else 1."""
    base = len(name)
    if base and name[base - 1] == ".":
        base -= 1
    if not starts_with_nocase(name, query):
        if not starts_with_nocase(name, "THE ") or not starts_with_nocase(name[4:], query):
            return 1
    sep = ". "
    if direction:
        if base < 2 or name[base - 1] != direction[0] or name[base - 2] not in sep:
            return 1
        base -= 2
    elif base >= 2 and name[base - 1] in "NSEW" and name[base - 2] in sep:
        base -= 2
    if base and name[base - 1] in sep:
        base -= 1
    if type_index < 0:
        return 0
    full, variants = STREET_TYPES[type_index]
    for word in [full] + variants:
        if ends_with_word(name[:base], word):
            return 0
    return 1


def street_matches(record, query="", type_index=-1, direction="", community=""):
    """A whole search: the community code's prefix, case ignored, then compare()."""
    return starts_with_nocase(record[1], community) and compare(record[0], query, type_index, direction) == 0


def type_row(type_name):
    """The row of STREET_TYPES named type_name; -1 for "" (any type)."""
    if not type_name:
        return -1
    return [n for n, _ in STREET_TYPES].index(type_name)


def matches_some_type(name):
    return any(compare(name, "", t, "") == 0 for t in range(len(STREET_TYPES)))


def last_word(name):
    return name.rsplit(" ", 1)[-1]


def fail(message):
    sys.exit("generate_streets.py: " + message)


def check(condition, message):
    if not condition:
        fail(message)


# ---------------------------------------------------------------------------
# Vocabulary of ordinary names: surnames, trees, plants, birds, places and the
# region's own names. All upper case, letters and blanks only.

SURNAMES = """
ABERCROMBIE ADAIR ADAMS AIKEN AINSLIE ALDRIDGE ALLAN ALLARD ANDERSON ANGUS
APPLEBY ARCHER ARDEN ARMSTRONG ARNOLD ASHBY ASHTON ATKINS ATKINSON AUSTIN
AYLMER BAGLEY BAILEY BAIRD BALDWIN BALFOUR BALLANTYNE BANCROFT BANNISTER
BARCLAY BARKER BARLOW BARNARD BARNES BARRETT BARRON BARTLETT BARTON BATES
BAXTER BEATTY BECKETT BELL BENNETT BENSON BENTLEY BERESFORD BISHOP BLACKBURN
BLACKWOOD BLAIR BLAKE BOLTON BOND BOOTH BOSWELL BOWEN BOWMAN BOYD BRADLEY
BRADSHAW BRENNAN BREWSTER BRIDGES BRIGGS BRODIE BROOKS BROWN BROWNING BRUCE
BRYANT BUCHANAN BUCKLEY BURKE BURNETT BURNS BURRARD BURTON BUTLER BYRNE CADMAN
CAIRNS CALDER CALDWELL CAMBIE CAMERON CAMPBELL CARLISLE CARLSON CARLYLE
CARMICHAEL CARNEGIE CARR CARROLL CARSON CARTER CARTWRIGHT CASSIDY CHALMERS
CHAMBERS CHANDLER CHAPMAN CHARLES CHESTER CHISHOLM CHRISTIE CHURCHILL CLARK
CLARKE CLAYTON CLEMENT CLIFFORD COATES COCHRANE COLBY COLEMAN COLLINS COLVILLE
CONNOLLY CONRAD COOK COOPER CORBETT COTTON COULTER COWAN CRAIG CRAWFORD
CROSBY CUMMINGS CUNNINGHAM CURTIS DALTON DARWIN DAVIDSON DAVIES DAWSON DEACON
DEMPSEY DENMAN DENNISON DEVLIN DICKENS DICKSON DIXON DOBSON DONALDSON DOUGLAS
DOYLE DRUMMOND DUFFERIN DUNCAN DUNLOP DUNN DUNSMUIR DYSON EATON EDGAR EDWARDS
ELLIOTT ELLIS EMERSON ERSKINE EVANS EWART FAIRBAIRN FALCONER FARRELL FAULKNER
FERGUSON FIELDING FINLAY FISHER FITZGERALD FLEMING FLETCHER FORBES FORD
FORSYTH FOSTER FOWLER FRANKLIN FREEMAN FULTON GALBRAITH GALLAGHER GARDINER
GARRISON GIBBS GIBSON GILBERT GILCHRIST GILLESPIE GILMORE GLADSTONE GODDARD
GORDON GOULD GRAHAM GRANT GRAVES GREGORY GRIFFIN GRIFFITHS GUNN HALIBURTON
HALL HALLIDAY HAMMOND HANNA HARCOURT HARDING HARDY HARPER HARRINGTON HARTLEY
HARVEY HAWKINS HAYWARD HEALY HENDERSON HENDRY HEWITT HILLIER HOBBS HODGSON
HOLDEN HOLLAND HOLMES HOPKINS HORNBY HOWARD HOWE HUDSON HUGHES HUMPHRIES
HUTCHINSON INGLIS IRVING JACKSON JAMIESON JARVIS JEFFERSON JENKINS JOHNSTON
JORDAN KEATING KELLY KENNEDY KERR KIDD KILBY KINCAID KIRBY KIRKPATRICK KNOX
LAMBERT LANGTON LAWRENCE LAWSON LEDINGHAM LENNOX LESLIE LEWIS LINDSAY
LIVINGSTONE LLOYD LOCKHART LOGAN LOUGHEED LOWE LYALL MAITLAND MALCOLM MALLORY
MANNING MARSHALL MARTIN MASON MATHESON MAXWELL MAYNARD MEREDITH MERRITT MILLAR
MILNE MITCHELL MOFFAT MONTGOMERY MOODY MOORE MORGAN MORRISON MORTIMER MUNRO
MURDOCH MURPHY MURRAY NAPIER NASH NELSON NESBITT NEVILLE NEWCOMBE NICHOLSON
NOBLE NORMAN NORRIS NORTON OGDEN OLIVER OSBORNE OWEN PALMER PARKER PARSONS
PATERSON PATTERSON PATTULLO PEARSON PEEL PEMBERTON PENDER PERCIVAL PERKINS
PHILLIPS PIERCE PORTER POWELL PRESTON PRICE PRINGLE PURVES QUINN RAMSAY RANKIN
RAYMOND REDFORD REID RENNIE RICHARDS RICHARDSON RIDLEY RITCHIE ROBERTSON
ROBSON ROGERS ROSS ROWLAND RUSSELL RUTHERFORD SANDERSON SAUNDERS SAWYER SCOTT
SHANNON SHAW SHELBY SHERIDAN SIMPSON SINCLAIR SLATER SLOAN SMITH SOMERVILLE
SPENCER SPROTT STANLEY STEELE STEPHENS STEWART STRACHAN STUART SULLIVAN
SUTHERLAND SUTTON TAIT TAYLOR TEMPLETON THOMPSON THORNTON TODD TOWNSEND
TRAVERS TREMBLAY TRIMBLE TUCKER TURNER TYLER URQUHART VAUGHAN VERNON WADDELL
WALKER WALLACE WALTON WARD WARNER WATSON WATT WEBB WEBSTER WELLS WESTON
WHITTAKER WILKINSON WILLIAMS WILSON WINSLOW WRIGHT WYATT YATES YOUNG
ABBOTT ACKERMAN ADDISON AGNEW ALBRIGHT ALCOCK ALDOUS ALLISON AMBROSE AMHERST
ANSTEY ANTHONY APPLEGATE ARBUCKLE ARCHIBALD ARMITAGE ASQUITH ATWOOD AUDLEY
AVERY BADEN BAGOT BAINES BAKEWELL BARNETT BARRIE BEAUCHAMP BEAVERBROOK BECK
BEDWELL BEGBIE BELLAMY BERKELEY BEVAN BIDDLE BINNIE BIRNEY BLACKIE BLANSHARD
BLOOMFIELD BOLAND BONNER BOSTOCK BOURNE BOWRON BRAMWELL BRANDT BRAY BRENTON
BRIDGMAN BRISCOE BROCK BRUNETTE BRYDON BULMER BUNTING BURGESS BURRELL BUSBY
CADDY CALLAGHAN CALVERT CARDWELL CARLETON CARMAN CARRUTHERS CAVENDISH
CHAMBERLAIN CHATTERTON CHESHAM CLAREMONT CLAXTON CLAYBURN COLDICUTT COLLIER
COMOX CONNAUGHT CORBOULD COURTENAY COWLEY CRANSTON CROMWELL CROWLEY CULLEN
DALGLEISH DANBY DARLING DAVENPORT DEIGHTON DENBIGH DERBY DESMOND DEVONSHIRE
DOBBIN DONNELLY DOWLING DRAYTON DRISCOLL DUDLEY DUGGAN DUNSTAN DURRANT EASTMAN
EDMONDS ELGIN ELLERSLIE ELPHINSTONE EMBLETON ENGLISH ESSON EVERETT FAIRFAX
FAIRWEATHER FENWICK FINCHLEY FITZROY FLAVELLE FOLEY FORTESCUE FOWLIE FRANCIS
FROBISHER FURNESS GAGE GALLOWAY GARNETT GAUNT GERRARD GIFFORD GLOVER GODWIN
GOLDSMITH GOSLING GRAVELEY GREAVES GRENVILLE GROVES HADDON HAIG HALFORD
HALLETT HANBURY HANSEN HARLAND HARMON HATHAWAY HAVELOCK HAYDEN HEATHCOTE
HEATLEY HEBB HOLDOM HOLLOWAY HOPCOTT HORTON HOWDEN HUNTLEY HURLBURT HYDE
IRWIN ISLEY JEFFERY JELLICOE JOYCE KEMPTON KENDALL KENT KESWICK KILMER KIMBALL
KINGSLEY KIPLING KITCHENER KNOWLES LACEY LADNER LAIDLAW LAMONT LANDSDOWNE
LANGLEY LATIMER LAUDER LAURIER LEACOCK LEIGH LENORE LETHBRIDGE LIDDELL
LINTON LISTER LORIMER LOVELL LUCAS LYNCH MABEL MACE MANSFIELD MARCHANT MARLOW
MARSDEN MATHERS MAYFAIR MEDLEY MELVILLE MERCER MIDDLETON MILFORD MOLINE
MONCK MONKTON MORAY MORLEY MOSSOP MOWAT NEWMAN NEWTON NORMANBY OAKLEY ORMSBY
OSLER PAISLEY PAKENHAM PALLISER PARDOE PARNELL PATRICK PEABODY PELLATT
PEMBROKE PENNY PERCY PETERS PIDGEON PLUMMER POLLARD POOLE POWERS PRIESTLEY
PRIOR PUGH RADCLIFFE RAINE RALEIGH RANDALL RATHBONE READING REDMOND REEVES
RIDEAU RIDGEWAY RIGBY ROBBINS ROCHFORD ROMAINE ROSEBERY ROWE RUDD RUPERT
SALTER SANDFORD SAVAGE SEAFORTH SELKIRK SEWARD SEXSMITH SHAFTESBURY SHELDON
SHERBROOKE SHERWOOD SHIRLEY SIDNEY SKEENA SMYTHE SOUTHWOOD SPERLING SPRINGER
STAFFORD STANFORD STAPLETON STEWARDSON STILES STORMONT STRATHMORE STRONG
STURDEE SWINBURNE SYMONDS TALBOT TATLOW TENNYSON THACKERAY THORBURN THURLOW
TOLMIE TRETHEWEY TRUTCH TUPPER TWEEDSMUIR UPTON USHER VICKERS VINCENT VIVIAN
WAKEFIELD WALMSLEY WARBURTON WARDLAW WAVERLEY WEMBLEY WENTWORTH WHARTON
WHEELER WHITBY WHITCOMBE WHITWORTH WICKHAM WILBERFORCE WILLETT WINDERMERE
WINGATE WOODBURN WOODWARD WORTHINGTON WYCLIFFE YARMOUTH YEOMAN
AHRENS ALBERS ANDRESEN ARNASON BERGSTROM BJORNSON CHRISTENSEN DAHL ERICKSON
EKLUND FREDRICKSON GUSTAFSON HALVORSEN HANSON HOLM ISAKSEN JENSEN JOHANSEN
KNUDSEN LARSEN LINDGREN LUNDY MAGNUSSON NORDSTROM NYGAARD OLSEN PETERSEN
SORENSEN STROM SVENSON THORSTEINSON VOLKMAN WESTBERG BOUCHARD CHARTRAND
DESJARDINS DUMONT FONTAINE GAUTHIER LAFLEUR LAPOINTE LAROCHE LEBLANC MARCHAND
MOREAU PELLETIER RICHARD ROBICHAUD ROUSSEAU THIBAULT VALLEE BECKER BRANDON
DRIEDIGER ENNS FRIESEN GOERTZEN HIEBERT JANZEN KLASSEN LOEWEN NEUFELD PENNER
REMPEL SAWATZKY SCHELLENBERG THIESSEN TOEWS UNRUH WARKENTIN WIEBE ZACHARIAS
BAINBRIDGE BANNERMAN BEDFORD BEECHER BELLINGHAM BIRCHALL BLANCHARD BOSWORTH
BRACKETT BRIERLEY BUCKINGHAM BURNHAM CALLOW CARDEN CHADWICK CHARLTON CHATHAM
CHILCOTT CLIFTON COBHAM COLDWELL COOMBS CORNELL COXON CROSSLEY DAINTY DEVERELL
DOWNING DUNHAM EDGEWORTH ELDON ELMSLEY FAIRLEIGH FARNHAM FAWCETT FERNLEY FINNEGAN
FOXLEY FRAMPTON GARDNER GARFIELD GLENDALE GRAYSON GRESHAM HADLEY HALSTEAD
HARGREAVES HARWOOD HASLAM HAWTHORN HAZLETT HEMSWORTH HIGGINS HOLBROOK HOLLIS
HOPEWELL HORNSBY HOUGHTON HOWELL HUXLEY INGRAM JESSOP KEMBLE KENWORTHY KILBURN
KINGSWOOD KIRKWOOD LAMBETH LANGFORD LASSITER LINGARD LITTLETON LOCKWOOD LOFTUS
LUDLOW MADDOX MARLEY MASTERS MAYHEW MELBOURNE MERRIMAN MILBURN MORELAND MOUNTJOY
NETHERBY NEWBOLD NORBURY NORWOOD OAKES ORCHARDSON OVERTON PACKARD PADDOCK PARKHURST
PAXTON PEMBERLEY PENDLETON PICKERING PINKERTON PRENTICE QUENNELL RADFORD RAMSBOTTOM
RAVENSCROFT RAWLINGS REDGRAVE RICHMONDE RIDDELL ROCHESTER ROOKWOOD ROWNTREE
RUSHWORTH SANDERLING SEDGWICK SELWYN SHACKLETON SHAPLAND SHELLEY SHIPLEY SINGLETON
SKELTON SOMERS SOUTHCOTT SPALDING STANDISH STANHOPE STOCKTON STRATTON SUMMERFIELD
SWANSON TARRANT THORNBURY THURSTON TILLEY TOWNLEY TREVELYAN TRUSCOTT TUNSTALL
TYNDALL UNDERHILL VANCE WAINWRIGHT WALDRON WARRENDER WATERHOUSE WEATHERBY WHEATLEY
WHITFIELD WHITLOCK WILLOUGHBY WINCHESTER WINTERBOTTOM WOODHOUSE WYNDHAM YARDLEY
""".split()

PLACES = """
ABERDEEN ALBERTA ALBION ARGYLE ARLINGTON ASCOT ATHLONE AVALON BALMORAL BANFF
BEDFORD BERKSHIRE BLENHEIM BRIGHTON BRISTOL BUCKINGHAM CAMBRIDGE CANTERBURY
CARDIFF CHELSEA CHESHIRE CORNWALL COVENTRY DEVON DORSET DOVER DUBLIN DUNDEE
DURHAM EDINBURGH ESSEX EXETER GLASGOW GLOUCESTER GRANADA HAMPSHIRE HAMPTON
HANOVER HEREFORD INVERNESS KENSINGTON KINGSTON LANCASHIRE LEEDS LIVERPOOL
LONDON MANCHESTER MARLBOROUGH MELROSE NORFOLK NOTTINGHAM OXFORD PERTH
PLYMOUTH RICHMOND ROCHESTER SALISBURY SHEFFIELD SOMERSET SUFFOLK SUSSEX
TRAFALGAR WARWICK WELLINGTON WESTMINSTER WIMBLEDON WINDSOR WORCESTER
YORKSHIRE ALGONQUIN ATHABASCA BRANDON CALGARY CARIBOO EDMONTON FUNDY HALIFAX
HURON KAMLOOPS KELOWNA KOOTENAY LABRADOR MANITOBA MUSKOKA NIAGARA NIPIGON
OKANAGAN ONTARIO OTTAWA PENTICTON QUEBEC REGINA SASKATOON SUDBURY TORONTO
WINNIPEG YUKON CAPILANO SEYMOUR LYNN CHEAKAMUS STAWAMUS SUMAS MATSQUI
SEMIAHMOO HANEY WHONNOCK RUSKIN STAVE DEWDNEY NICOMEN HATZIC CULTUS VEDDER
SARDIS YARROW PROMONTORY ALDERGROVE CLOVERDALE FLEETWOOD GUILDFORD WHALLEY
HAZELMERE KERRISDALE DUNBAR KITSILANO MARPOLE KILLARNEY COLLINGWOOD GRANDVIEW
STRATHCONA LONSDALE DOLLARTON LYNNMOUR EDGEMONT HOLLYBURN CAULFEILD DUNDARAVE
AMBLESIDE STEVESTON IRONWOOD GRANVILLE HOMER CORDOVA KNIGHT VICTORIA NANAIMO
RENFREW WILLINGDON IMPERIAL RUMBLE COLUMBIA AGNES CARNARVON BELMONT
ALOUETTE BLANEY BURKE KANAKA WEBSTERS CRESCENT HORSESHOE GARIBALDI BRACKENDALE
PEMBERTON ALTA BIRKEN CHECKYE FAIRFIELD TAMARACK LILLOOET CHEHALIS SKOOKUMCHUCK
SILVERHOPE KAWKAWA OTHELLO COQUIHALLA NICOLA SIMILKAMEEN TULAMEEN SKAGIT
CHILLIWACK TZOUHALEM MOUNTAINVIEW BAYVIEW SEAVIEW LAKEVIEW RIVERVIEW PARKVIEW
VALLEYVIEW HILLVIEW BELLEVUE BEAUFORT BELVEDERE MONTEREY MONTEBELLO SORRENTO
MARBELLA CAPRI VERONA TUSCANY SEVILLE MADRID LISBON GENEVA LUCERNE VIENNA
SALZBURG BAVARIA NORMANDY PROVENCE BORDEAUX ORLEANS CALAIS RHEIMS NAMUR
ANTWERP UTRECHT ZEELAND HOLSTEIN ODESSA MALTA CORSICA SARDINIA SICILY
CAMELOT AVONDALE ARCADIA ATLANTIS SHANGRI OLYMPIA DELPHI CORINTH SPARTA
ATHENS TROY CARTHAGE
""".split()

NATURE = """
ALDER ARBUTUS ASPEN BIRCH BEECH CEDAR CHERRY CHESTNUT CYPRESS DOGWOOD ELM FIR
HAWTHORNE HAZEL HEMLOCK HOLLY JUNIPER LARCH LAUREL LINDEN MAGNOLIA MAPLE OAK
PINE POPLAR REDWOOD SPRUCE SYCAMORE WILLOW WALNUT YEW AZALEA BLUEBELL CAMELLIA
CLEMATIS DAFFODIL DAHLIA FOXGLOVE GARDENIA HEATHER HIBISCUS IRIS JASMINE
LAVENDER LILAC LILY MARIGOLD ORCHID PEONY PRIMROSE ROSE SNOWDROP TULIP VIOLET
WISTERIA BLUEJAY CARDINAL CORMORANT CRANE CURLEW EAGLE FALCON FINCH HERON
KESTREL KINGFISHER LARK MALLARD MERLIN OSPREY OWL PELICAN PHEASANT PLOVER
PTARMIGAN QUAIL RAVEN ROBIN SANDPIPER SPARROW SWALLOW SWAN TEAL THRUSH WARBLER
WREN COUGAR ELK FAWN MARTEN OTTER BEAVER AGATE AMBER CORAL CRYSTAL EMERALD
GARNET JADE ONYX OPAL PEARL RUBY SAPPHIRE TOPAZ ALPINE BLUFF CANYON CASCADE
CREEKSIDE GLACIER HARBOUR HILLSIDE LAKESHORE MEADOWLARK MOUNTAIN ORCHARD
PRAIRIE RIVERSIDE SEASIDE SHORELINE SUMMIT SUNSET VALLEY BRAMBLE BRACKEN
CLOVER THISTLE HONEYSUCKLE BUTTERCUP SALAL HUCKLEBERRY SALMONBERRY THIMBLEBERRY
BLACKBERRY BLUEBERRY CRANBERRY ELDERBERRY GOOSEBERRY MULBERRY SASKATOON
SNOWBERRY CEDARBERRY TAMARIND OLIVE LEMON ORANGE APRICOT PEACH PLUM QUINCE
FILBERT HICKORY IRONBARK KATSURA LOCUST MIMOSA SEQUOIA TAMARISK TUPELO
""".split()

COMPOUND_HEADS = """
CEDAR OAK PINE MAPLE ELM BIRCH ALDER FIR SPRUCE WILLOW HOLLY LAUREL HAZEL ROSE
FERN HEATHER BRIAR THORN MEADOW BROOK RIVER LAKE HILL GLEN STONE ROCK SAND SUN
MOON STAR SILVER GOLDEN GREEN BLUE RED WHITE BLACK FAIR BRIGHT CLEAR SHADOW
FOREST MOSS EAGLE HAWK RAVEN FALCON ROBIN WREN DOVE SWAN DEER FOX ELK BEAR
WOLF SEA BAY SHORE OCEAN CREST SPRING SUMMER WINTER AUTUMN MIST CLOUD RAIN
SNOW FROST IVY PARK KING QUEEN CASTLE ABBEY CHURCH MILL WATER BRIDGE
""".split()
COMPOUND_TAILS = """
WOOD RIDGE VIEW CREST DALE FIELD BROOK HURST MONT LEA HAVEN SIDE TON FORD
CROFT MERE SHIRE LAND BANK WICK STONE MOOR GROVE HOLME BOURNE LEIGH WORTH
""".split()

PREFIXED = [("MOUNT ", """BAKER SEYMOUR ROBSON LOGAN BLANSHARD BURKE CHEAM
    GARIBALDI HOPE ARROWSMITH WADDINGTON ROYAL PLEASANT VERNON CURRIE OGDEN
    LEHMAN FROMME CROCKER HOLLYBURN STRACHAN GARDNER SLESSE WEDGE"""),
            ("OLD ", """YALE DEWDNEY MCLEAN CLAYBURN ORCHARD MILL CANNERY
    FERRY BRIDGE ABBEY CHURCH CLOVERDALE CLAYTON RIVER CARIBOO MISSION
    LILLOOET BOUNDARY LAKE HATZIC MUSQUEAM SUMAS LAIDLAW KEITH"""),
            ("LAKE ", """CITY HAZEL ERROCK WHATCOM PLACID LOUISE"""),
            ("UPPER ", """LEVELS BELLEVUE MALL CAPILANO"""),
            ("LOWER ", """SUMAS LEVELS"""),
            ("NORTH ", """BLUFF PARALLEL LAKE FRASER SHORE"""),
            ("SOUTH ", """FRASER PARALLEL SUMAS LAKE"""),
            ("EAST ", """HASTINGS KENT COLUMBIA WOODS"""),
            ("WEST ", """BOULEVARD RAILWAY SAANICH MALL KING"""),
            ("ROYAL ", """OAK CRESCENT PALM"""),
            ("GRAND ", """VIEW FIR"""),
            ("LITTLE ", """MOUNTAIN BEAR FERRY""")]


def build_base_pool(reserved_words):
    heads = set()
    pool = []
    for word in SURNAMES + PLACES + NATURE:
        if word not in heads:
            heads.add(word)
            pool.append(word)
    # A share of the coined names developers like: CEDARWOOD, SUNRIDGE, OAKDALE.
    pick = random.Random(SEED + 1)
    for head in COMPOUND_HEADS:
        for tail in COMPOUND_TAILS:
            if head[-1] == tail[0] or head == tail or pick.random() > 0.55:
                continue
            word = head + tail
            if word not in heads:
                heads.add(word)
                pool.append(word)
    for prefix, words in PREFIXED:
        for word in words.split():
            base = prefix + word
            if base not in heads:
                heads.add(base)
                pool.append(base)
    usable = []
    for base in pool:
        f = fold(base)
        if f.startswith("high") or f.startswith("the ") or f >= "zurich" or f.startswith("mc") \
                or f.startswith("mac") or base in reserved_words or not re.fullmatch(r"[A-Z]+( [A-Z]+)?", base):
            continue
        usable.append(base)
    return usable


# ---------------------------------------------------------------------------
# Pages and grid references. Each community covers a stretch of the atlas; a
# page covers a window of the region's letter columns and number rows.

PAGE_SPAN = {
    "WV": (2, 16), "LB": (2, 7), "NVD": (4, 26), "NVC": (12, 22), "UBC": (18, 22),
    "VA": (18, 60), "BU": (26, 50), "AN": (24, 30), "BE": (24, 28), "PM": (28, 40),
    "CO": (30, 52), "NW": (44, 60), "PC": (46, 62), "P.Me": (35, 70), "MR": (50, 90),
    "RI": (60, 84), "DE": (80, 100), "LA": (90, 98), "TS": (96, 104), "SU": (72, 130),
    "WR": (124, 132), "PR": (134, 140), "LN": (100, 130), "AB": (117, 176),
    "CH": (88, 125), "MI": (140, 168), "KE": (178, 196), "HHS": (184, 190),
    "FVD": (150, 209), "HO": (196, 209), "SQ": (196, 206), "WH": (200, 209),
}


class Atlas:
    def __init__(self, rng):
        self.rng = rng

    def pages(self, community, form):
        rng = self.rng
        lo, hi = PAGE_SPAN[community]
        if form == "single":
            return str(rng.randint(lo, hi))
        if form == "list":
            count = rng.choice([2, 2, 2, 2, 2, 2, 3, 3, 4])
            start = rng.randint(lo, max(lo, hi - count))
            if rng.random() < 0.7:
                pages = list(range(start, start + count))
            else:
                pages = sorted({start + rng.choice([0, 1, 14, 15, 16, 17]) * i for i in range(count)})
                if len(pages) < 2:
                    pages = [start, start + 1]
            pages = sorted({min(p, 209) for p in pages})
            if len(pages) < 2:
                pages = [min(start, 208), min(start, 208) + 1]
            return ",".join(str(p) for p in pages)
        if form == "range":
            start = rng.randint(lo, max(lo, hi - 4))
            return "%d-%d" % (start, min(209, start + rng.randint(2, 4)))
        if form == "ranges and numbers":
            start = rng.randint(lo, max(lo, hi - 8))
            return "%d-%d,%d" % (start, start + 2, min(209, start + rng.randint(5, 8)))
        raise ValueError(form)

    def group(self, page, letters=None, numbers=None):
        rng = self.rng
        n0 = (page * 7) % 86 + 1
        l0 = (page * 5) % 24
        if letters is None:
            letters = rng.choice([1] * 14 + [2] * 4 + [3])
        if numbers is None:
            numbers = rng.choice([1] * 11 + [2] * 5 + [3] * 2 + [4])
        first_letter = l0 + rng.randrange(6)
        first_number = min(93 - numbers + 1, n0 + rng.randrange(6))
        return "%s-%s" % (",".join(LETTERS[(first_letter + i) % 24] for i in range(letters)),
                          ",".join(str(first_number + i) for i in range(numbers)))

    def grid(self, page_text):
        nums = [int(n) for n in re.findall(r"\d+", page_text)]
        page = nums[0] if nums else 20
        groups = [self.group(page)]
        if self.rng.random() < 0.08:
            second = self.group(nums[-1] if len(nums) > 1 else page + 1)
            if second.split("-")[0] != groups[0].split("-")[0]:
                groups.append(second)
        return ",".join(groups)


# ---------------------------------------------------------------------------
# Building the index.

class Builder:
    def __init__(self):
        self.rng = random.Random(SEED)
        self.atlas = Atlas(self.rng)
        self.records = []      # [name, community, page, grid]; page/grid None until assigned
        self.tail = []         # the "NO. n RD." records and the digit-led records, in order
        self.names = Counter()  # name -> records, all parts
        self.pairs = Counter()  # (name, community) -> records
        self.used = Counter()   # community -> records
        self.exact_pair_groups = 0
        self.same_community_groups = 0

    # -- bookkeeping -------------------------------------------------------
    def add(self, name, community, page=None, grid=None, to=None):
        check(community in TARGET, "unknown community %r" % community)
        record = [name, community, page, grid]
        (self.records if to is None else to).append(record)
        self.names[name] += 1
        self.pairs[(name, community)] += 1
        self.used[community] += 1
        return record

    def free(self, community):
        return TARGET[community] - self.used[community]

    def pick_communities(self, k, exclude=(), weight_free=False):
        """k distinct communities, drawn by size (or by room left)."""
        chosen = []
        for _ in range(k):
            pool = [c for c in CODES if c not in chosen and c not in exclude and self.free(c) > 0]
            weights = [self.free(c) if weight_free else TARGET[c] for c in pool]
            check(pool, "no community has room left")
            chosen.append(self.rng.choices(pool, weights)[0])
        return chosen

    def spread(self, name, k, exclude=()):
        for community in self.pick_communities(k, exclude):
            check(self.pairs[(name, community)] == 0, "unplanned repeat of %r in %s" % (name, community))
            self.add(name, community)

    def next_name(self, bases, pattern, suffix):
        """The next base of the iterator that makes a new name of at most 27 bytes."""
        for base in bases:
            name = (pattern % base) + suffix
            if self.names[name] == 0 and len(name) <= 27:
                return name
        fail("ran out of bases for %r" % suffix)

    def fresh(self, name):
        check(self.names[name] == 0, "name %r planned twice" % name)
        return name

    # -- records the atlas is known to have --------------------------------
    def telling_records(self):
        a = self.add
        a("A.P.A RD", "PR", "137", "M-14,15")
        a("ABBEY DR.", "SU", "75,76", "T-33")
        a("ABBOTSFORD-MISSION HWY.", "AB", "117,151,173", "Z,A,C,D-59")
        a("ABERNETHY WY.", "MR", "50,51", "N,P-41,P-42")
        a("ABBOTT ST.", "VA", "VII", "J-11")
        a("AEGEAN CR.", "VA", "103", "INS R-16")
        a("GATEWAY LOOP", "WH", "208", "Inset")
        a("HARRIS RD.", "AB", "148-152", "A-50,51,53,57,59,61")
        a("HARRIS RD.", "P.Me", "35,49", "K,M,P,R-36")
        a("MARINE DR. S.W.", "VA", "38,39,40", "P-7,Q-9,R-9,10,11")
        a("McDONALD RD.", "CH", "92", "S-79")
        a("THE DELL", "CO", "32", "L-29")
        a("GLEN, THE", "WV", "3", "C-3")
        a("DEHAVILLAND DR.,PL.,CT.", "AB", "172", "F-55")
        a("ABBEY AVE.", "BU", "28", "N-17")
        # The one exact duplicate pair quoted by the atlas.
        a("AINTREE DR.", "NVD", "6", "D-11")
        a("AINTREE DR.", "NVD", "6", "D-11")
        self.exact_pair_groups += 1
        # Irregular pages, each on its one record.
        a("KOERNER RD.", "P.Me", "?")
        a("CHESTNUT ST.", "WR", ",180")
        a("PIONEER WY.", "PC", ",47")
        a("LINCOLN AVE.", "CO", "32,,33")
        a("McDONALD RD.", "RI", "339")
        a("ZURICH DR.", "SU")
        # Example pages and grid references, and the extremes of both.
        a("TRANS-CANADA HWY.", "FVD", "154,155,174,175,176,192",
          "J,K,L,M,N,P,Q,R,S,T,U-1,2,3,4,5,6,7,8,9,10,V-10,W-11,X-12,Y-13,Z-14")
        a("LYNN VALLEY RD.", "NVD", "14,15", "J-17,18,19")
        a("ROCKRIDGE RD.", "WV", "2", "D-1,2,E-2")
        a("SILVERHOPE CREEK RD.", "HO", "209", "Z,A-77")
        a("KAWKAWA LAKE RD.", "HO", "208", "T-93")
        a("LOUGHEED HWY.", "MI", "143-145,167-169", "B-3,C-4,D-5,E-6,F-7,G-8,H-9")
        a("FRASER HWY.", "LN", "130-133,138")
        a("YALE RD.", "CH", "92,122-124")
        a("CYPRESS BOWL RECREATION RD.", "WV")   # the longest name
        a("OAK", "VA")                           # the shortest name
        a("THEA DR.", "CO")
        a("BARNET HWY.", "PM")
        a("MILLYARD", "VA")
        a("BROADWAY", "PM")

    def order_quirks(self):
        # Names the publisher sorted by their letters alone, ignoring hyphens,
        # apostrophes, a missing final full stop and accents.
        a = self.add
        a("SOUTHDALE CR.", "SU")
        a("SOUTH-DYKE RD.", "NW")
        a("BEAUMONT DR.", "CO")
        a("BEAU-PARK PL.", "PM")
        a("DANIEL ST.", "BU")
        a("D'ARCY ST.", "VA")
        a("WATERLOO ST.", "VA")
        a("WATERLOO ST", "NW")
        a("BR\xf3L\x83 MS.", "VA")

    def directions(self, pool):
        a = self.add
        fixed = [("AZUARE RD. N.", "AB"), ("BALMORAL RD. E.", "NVD"), ("BALMORAL RD. W.", "NVD"),
                 ("AIRPORT RD. S.", "RI"), ("BROADWAY, E.", "VA"), ("CEDAR PARK N.", "SU"),
                 ("MACDONALD AVE. N.", "SU"),
                 ("BROADWAY E", "VA"), ("RIVER RD. W", "DE"), ("PICCADILLY N", "WV"),
                 ("PICCADILLY S", "WV"), ("HASTINGS ST. E", "BU"), ("KEITH RD. W", "NVC"),
                 ("GREENSIDE DR.W.", "SU"), ("McGUIRE AVE.S.", "CH"), ("QUEENS RD.E.", "NVD"),
                 ("CARLETON AVE.S.", "BU"),
                 ("MARINE DR. N.W.", "UBC"), ("MARINE DR. S.E.", "VA"),
                 ("BOURQUIN CR. E.,W.", "AB"), ("FULLER CR. N.&S.", "CH")]
        for name, community in fixed:
            a(self.fresh(name), community)
        have = Counter(n[-2:] for n, _ in fixed if re.search(r" [NSEW]\.$", n))
        want = {"N.": 44, "E.": 39, "W.": 32, "S.": 19}
        words = ["RD.", "RD.", "RD.", "ST.", "ST.", "AVE.", "AVE.", "DR.", "BLVD.", "WY."]
        bases = iter(pool)

        def next_name(suffix):
            while True:
                base = next(bases)
                name = "%s %s %s" % (base, self.rng.choice(words), suffix)
                if self.names[name] == 0 and self.names[name[:-3]] == 0 and len(name) <= 27:
                    return name
        # East and west, north and south often come in pairs of one street.
        for first, second in (("E.", "W."), ("N.", "S.")):
            paired = min(want[first] - have[first], want[second] - have[second]) - 3
            for _ in range(paired):
                name = next_name(first)
                community = self.pick_communities(1)[0]
                a(name, community)
                a(self.fresh(name[:-2] + second), community)
            have[first] += paired
            have[second] += paired
        for suffix in ("N.", "E.", "W.", "S."):
            for _ in range(want[suffix] - have[suffix]):
                a(next_name(suffix), self.pick_communities(1)[0])

    def articles(self):
        a = self.add
        a("THE BOULEVARD", "NVD")
        a("THE DEL", "WV")
        a("THE HIGH ST.", "NW")
        for name, community in [("BYWAY, THE", "MI"), ("CASTINGS, THE", "AB"),
                                ("CRESCENT, THE", "SU"), ("DALE, THE", "CH"),
                                ("TERRACE, THE", "CO")]:
            a(name, community)

    def punctuation(self, pool):
        a = self.add
        a("P'a:Q'ES LN.", "SQ")
        a("PIPEHO:M RD.", "CH")
        a("WELA:M RD.", "MI")
        a("RHUM & EIGG DR.", "SU")
        a("AGASSIZ/ROSEDALE HWY.", "KE")
        # Possessives and Irish names: 39 apostrophes in all.
        for base, word in [("ANDREW'S", "AVE."), ("BAKER'S", "LN."), ("CARTER'S", "RD."),
                           ("FISHERMAN'S", "WY."), ("GOVERNOR'S", "CT."), ("HUNTER'S", "PL."),
                           ("JACOB'S", "LN."), ("KING'S", "RD."), ("LADY'S", "LN."),
                           ("MARINER'S", "WY."), ("MILLER'S", "RD."), ("PILOT'S", "PL."),
                           ("PIPER'S", "LN."), ("QUEEN'S", "AVE."), ("SAILOR'S", "PL."),
                           ("SHEPHERD'S", "CT."), ("SMUGGLER'S", "CR."), ("TRAPPER'S", "WY."),
                           ("BISHOP'S", "CT."), ("SETTLER'S", "DR."), ("O'BRIEN", "RD."),
                           ("O'HARE", "LN."), ("O'NEIL", "ST."), ("O'KEEFE", "CR."),
                           ("O'CONNOR", "DR."), ("O'LEARY", "PL."), ("O'REILLY", "RD."),
                           ("GOLFER'S", "WY."), ("RANGER'S", "RD."), ("LOGGER'S", "LN."),
                           ("SKIPPER'S", "CT."), ("DRAGON'S", "PL.")]:
            a(self.fresh(base + " " + word), self.pick_communities(1)[0])
        a("ST. ANDREW'S PL.", "NW")
        a("ST. GEORGE'S AVE.", "NVC")
        a("ST. DAVID'S AVE.", "NVD")
        a("ST. MARY'S AVE.", "NVD")
        # Hyphens: 29 in all.
        for name, communities in [("TRANS-CANADA HWY.", ["AB", "CH", "SU"]),
                                  ("SEA-TO-SKY HWY.", ["SQ", "WH", "LB", "WV"]),
                                  ("DUFF-STUART RD.", ["MI"]), ("CHANDLER-SMYTHE PL.", ["RI"]),
                                  ("BAKER-PRICE CR.", ["SU"]), ("ST-CLAIR AVE.", ["CO"]),
                                  ("LEE-WARD PL.", ["TS"]), ("HOLLY-BROOK DR.", ["MR"]),
                                  ("NORTH-SOUTH RD.", ["FVD"]), ("HILL-TOUT ST.", ["AB"]),
                                  ("GRAY-JONES CT.", ["PC"]), ("MORRIS-VALLEY RD.", ["KE"]),
                                  ("LYTTON-LILLOOET RD.", ["FVD"]), ("MOUNTAIN-VIEW RD.", ["SQ"]),
                                  ("TWIN-CREEKS DR.", ["HHS"]), ("WINDSOR-ASHE CT.", ["WR"])]:
            for community in communities:
                a(name, community)

    def lower_case(self, pool):
        a = self.add
        a("DeGRAFF RD.", "MI")
        for name, community in [("McBRIDE ST.", "NW"), ("MCBRIDE ST.", "PC"),
                                ("McKAY AVE.", "BU"), ("MCKAY AVE.", "NVD"),
                                ("McTAVISH PL.", "RI"), ("MCTAVISH PL.", "LN"),
                                ("MacDONALD AVE.", "CH")]:
            a(name, community)
        for name in ["MacKENZIE ST.", "MacPHERSON AVE.", "MacLEAN DR.", "MacINTOSH PL.",
                     "MacLURE RD.", "MacGREGOR CR."]:
            a(self.fresh(name), self.pick_communities(1)[0])
        mc = """ADAM ALLISTER ARTHUR BAIN CALLUM CARTHY CLURE CONNELL CORMICK CRAE
            CULLOUGH DERMOTT DOUGALL EWEN FARLANE GILL GREGOR INTOSH INTYRE IVER
            KECHNIE KEE KENZIE KINNON LAREN LEAN LELLAN LENNAN LEOD MASTER MILLAN
            MURRAY NAIR NEIL NICOLL PHAIL PHERSON QUARRIE RAE SWEEN VEAN KINLEY
            GOWAN CANN CABE""".split()
        words = ["ST.", "AVE.", "RD.", "DR.", "PL.", "CR.", "CT.", "WY.", "LN."]
        want = 189 - sum(n for name, n in self.names.items() if name.startswith("Mc"))
        made = 0
        while made < want:
            name = "Mc%s %s" % (self.rng.choice(mc), self.rng.choice(words))
            if self.names[name] or self.names[name.upper()]:
                continue
            k = min(want - made, self.rng.choice([1, 1, 1, 1, 2, 2, 3]))
            self.spread(name, k)
            made += k

    def endings(self, pool):
        a = self.add
        bases = iter(pool)
        a("PERRY ST..", "NW")
        a("BOLIVAR CR..", "SU")
        for word in ["AVE..", "RD..", "PL..", "DR..", "ST..", "CT..", "RD.."]:
            a(self.next_name(bases, "%s", " " + word), self.pick_communities(1)[0])
        a("CAMELLIA  CT.", "RI")
        for word in ["PL.", "DR.", "RD.", "AVE.", "ST.", "CR.", "WY."]:
            a(self.next_name(bases, "%s", "  " + word), self.pick_communities(1)[0])
        # Several types in one name.
        a("ASTORIA CR.,CT.", "CO")
        a("SUNDIAL CR,PL.", "SU")
        combos = ["CR.,CT.", "CR.,PL.", "DR.,PL.", "CT.,PL.", "AVE.,CT.", "ST.,PL.",
                  "PL.,CT.", "DR.,CT.", "RD.,PL.", "CR.,PL.,CT.", "DR.,CR.", "WY.,PL."]
        for i in range(71):
            a(self.next_name(bases, "%s", " " + combos[i % len(combos)]), self.pick_communities(1)[0])

    def no_type_names(self, pool):
        a = self.add
        bases = iter(pool)
        for ending, count in NO_TYPE_ENDINGS.items():
            if ending == ", THE":
                continue
            have = sum(n for name, n in self.names.items() if name.endswith(ending)
                       and not (ending == "WYND" and name.endswith("WYND.")))
            for _ in range(count - have):
                a(self.next_name(bases, "%s", " " + ending),
                  self.pick_communities(1, weight_free=True)[0])
        # Numbered highways carry no street type.
        for name, communities in [("HWY. 1", ["SU", "LN", "AB", "CH"]),
                                  ("HWY. 7", ["MR", "MI", "KE", "HO"]),
                                  ("HWY. 10", ["SU", "LN"]), ("HWY. 17", ["DE"]),
                                  ("HWY. 91", ["RI", "DE"]),
                                  ("HWY. 99", ["RI", "DE", "SQ", "WH", "WV"]), ("HWY. 3", ["HO"])]:
            for community in communities:
                a(name, community)
        a("CARMELO AVE,", "AB")
        # Endings of no street type at all, up to the atlas's count.
        others = ["ESPLANADE", "CLOSE", "GREEN", "RISE", "BEND", "BAY", "VIEW", "CHASE",
                  "PLAZA", "COMMON", "KEY"]
        missing = NO_TYPE_NAMES - sum(n for name, n in self.names.items() if not matches_some_type(name))
        check(missing >= 0, "too many names without a street type")
        for i in range(missing):
            a(self.next_name(bases, "%s", " " + others[i % len(others)]),
              self.pick_communities(1, weight_free=True)[0])

    def high_names(self):
        for name, k in [("HIGH ST.", 5), ("HIGHBURY ST.", 2), ("HIGHLAND DR.", 6),
                        ("HIGHLAND BLVD.", 1), ("HIGHLAND PL.", 2), ("HIGHLAND CR.", 2),
                        ("HIGHLAND WY.", 1), ("HIGHLANDS DR.", 1), ("HIGHVIEW PL.", 3),
                        ("HIGHVIEW DR.", 1), ("HIGHWOOD DR.", 2), ("HIGHCREST DR.", 1),
                        ("HIGHGATE ST.", 1), ("HIGHFIELD DR.", 2), ("HIGH COUNTRY BLVD.", 1),
                        ("HIGHPOINT CT.", 1)]:
            self.spread(self.fresh(name), k)
        self.spread(self.fresh("MAPLE ST."), 11)

    def numbered_roads(self):
        a = self.add
        for n in range(1, 10):
            a("NO. %d RD." % n, "RI")
        alpha = {}
        for n, community in [(2, "AB"), (3, "AB"), (4, "AB"), (5, "AB"),
                             (1, "CH"), (3, "CH"), (4, "CH")]:
            alpha[(n, community)] = a("NO. %d RD." % n, community)
        for n, community in [(1, "CH"), (2, "AB"), (3, "AB"), (3, "CH"),
                             (4, "AB"), (4, "CH"), (5, "AB")]:
            twin = alpha[(n, community)]
            record = a("NO. %d RD." % n, community, to=self.tail)
            if community == "AB" and n in (2, 3):
                record[2:] = twin[2:] = ["%d" % (160 + n), "%s-%d" % ("RSTU"[n], 60 + n)]
                self.exact_pair_groups += 1
            else:
                self.same_community_groups += 1

    def digit_led(self):
        a = self.add
        # In byte order "1ST AVE." comes right after "18TH BEST AVE.", so the
        # teens between 11TH and 18TH, and 18TH and 19TH ST. themselves, are
        # not in the index; the twenties stand in for them (all "ST.", so the
        # last-word counts stay).
        ordinals = ["10TH ST.", "11TH ST.", "18TH BEST AVE.", "1ST AVE.", "1ST ST.",
                    "20TH ST.", "21ST ST.", "22ND ST.", "23RD ST.", "24TH ST.", "25TH ST.",
                    "26TH ST.", "27TH ST.", "28TH ST.", "2ND AVE.", "2ND ST.", "3RD AVE.",
                    "3RD ST.", "4TH AVE.", "4TH ST.", "5TH AVE.", "5TH ST.", "6TH AVE.",
                    "6TH ST.", "7TH AVE.", "7TH ST.", "8TH AVE.", "8TH ST.", "9TH ST."]
        check(len(ordinals) == 29, "29 ordinal streets expected")
        check(ordinals == sorted(ordinals), "ordinal streets out of byte order")
        for name in ordinals:
            a(self.fresh(name), "NW", to=self.tail)
        a("22ND CHERRY AVE.", "SU", to=self.tail)
        a("30TH TUNBRIDGE AVE.", "SU", to=self.tail)
        langley = ["45 PL.", "45A CR.", "46 AVE.", "48 AVE.", "51B AVE.", "53 AVE.",
                   "56 AVE.", "62 CR.", "68 AVE.", "72 AVE.", "80 AVE.", "88 AVE.", "96 AVE.",
                   "188 ST.", "192 ST.", "196 ST.", "198 ST.", "200 ST.", "201A ST.", "203 ST.",
                   "208 ST.", "216 ST.", "242 DR."]
        for name in langley:
            a(self.fresh(name), "LN", to=self.tail)
        a(self.fresh("252A CR."), "LN", "112", "X,Y-45,46", to=self.tail)

    def without_full_stop(self, pool):
        """Type-bearing names without a final full stop, up to the atlas's count."""
        words = ["WAY", "HILL", "PARKWAY", "TRAIL", "RIDGE", "POINT", "MEWS", "PARK", "WALK",
                 "SQUARE", "LANDING", "GARDENS", "HEIGHTS", "GLEN", "GROVE", "CROSSING", "PASS",
                 "QUAY", "PATH", "MEADOWS", "WOODS", "LANE"]
        bases = iter(pool)
        a = self.add
        for name, community in [("KINGSWAY", "BU"), ("KINGSWAY", "VA"), ("CAUSEWAY", "VA")]:
            a(name, community)
        missing = RECORDS - 11776 - sum(1 for r in self.records + self.tail if not r[0].endswith("."))
        check(missing >= 0, "too many names without a final full stop")
        for i in range(missing):
            a(self.next_name(bases, "%s", " " + words[i % len(words)]),
              self.pick_communities(1, weight_free=True)[0])

    # -- ordinary names ------------------------------------------------------
    def fill(self, pool):
        rng = self.rng
        n_fill = sum(self.free(c) for c in CODES)
        for c in CODES:
            check(self.free(c) >= 0, "community %s over its count" % c)
        words_have = Counter(last_word(r[0]) for r in self.records + self.tail)
        word_need = Counter()
        for word, n in LAST_WORDS.items():
            check(words_have[word] <= n, "too many names ending %r" % word)
            word_need[word] = n - words_have[word]
        # Other, rarer type abbreviations take up the rest.
        rare = ["TR.", "PK.", "CRES.", "SQ.", "TERR.", "GDNS.", "HTS.", "CIR.", "PT.", "MNR.",
                "LDG.", "WK.", "PKWY.", "GR.", "GN.", "HL.", "CRT.", "EXT.", "AL.", "BVD.",
                "PROM.", "GV.", "LD."]
        rest = n_fill - sum(word_need.values())
        check(rest >= 0, "not enough room for the last-word counts")
        for i in range(rest):
            word_need[rare[i % len(rare)]] += 1
        for word in rare:
            check(words_have[word] + word_need[word] < LAST_WORDS["HWY."],
                  "rare ending %r would join the most frequent" % word)

        distinct_have = len(self.names)
        repeated_have = sum(1 for n in self.names.values() if n > 1)
        distinct = DISTINCT_NAMES - distinct_have
        repeated = REPEATED_NAMES - repeated_have
        singles = distinct - repeated
        in_repeats = n_fill - singles
        exact = DUPLICATE_PAIRS - self.exact_pair_groups
        same = NAME_COMMUNITY_PAIRS - DUPLICATE_PAIRS - self.same_community_groups
        check(min(singles, repeated, exact, same) >= 0, "special records overshoot the name counts")
        sizes = [2] * repeated
        extra = in_repeats - 2 * repeated
        check(extra >= 0, "not enough records for the repeated names")
        free_groups = list(range(exact + same, repeated))
        while extra > 0:
            g = rng.choice(free_groups)
            if sizes[g] < 9:
                sizes[g] += 1
                extra -= 1
        kinds = ["exact"] * exact + ["same"] * same + ["spread"] * (repeated - exact - same)
        groups = list(zip(sizes, kinds)) + [(1, "spread")] * singles
        order = sorted(range(len(groups)), key=lambda i: (-groups[i][0], groups[i][1] == "spread", i))

        base_iter = {}

        def name_for(word):
            if word not in base_iter:
                bases = list(pool)
                rng.shuffle(bases)
                base_iter[word] = iter(bases)
            for base in base_iter[word]:
                name = "%s %s" % (base, word)
                if self.names[name] == 0 and len(name) <= 27:
                    return name
            fail("ran out of names ending %r" % word)

        for i in order:
            size, kind = groups[i]
            options = [w for w in sorted(word_need) if word_need[w] >= size]
            word = rng.choices(options, [word_need[w] for w in options])[0]
            word_need[word] -= size
            name = name_for(word)
            if kind == "spread":
                for community in self.pick_communities(size, weight_free=True):
                    self.add(name, community)
            else:
                community = rng.choices([c for c in CODES if self.free(c) >= 2],
                                        [self.free(c) for c in CODES if self.free(c) >= 2])[0]
                first = self.add(name, community)
                second = self.add(name, community)
                if kind == "exact":
                    first[2] = second[2] = self.atlas.pages(community, "single")
                    first[3] = second[3] = self.atlas.grid(first[2])
                    self.exact_pair_groups += 1
                else:
                    first[2] = self.atlas.pages(community, "single")
                    second[2] = first[2] if rng.random() < 0.3 else self.atlas.pages(community, "single")
                    first[3] = self.atlas.grid(first[2])
                    while True:
                        second[3] = self.atlas.grid(second[2])
                        if second[2:] != first[2:]:
                            break
                    self.same_community_groups += 1
        check(all(self.free(c) == 0 for c in CODES), "communities not filled exactly")

    # -- pages and grid references ---------------------------------------------
    def place_on_pages(self):
        rng = self.rng
        records = self.records + self.tail
        open_both = [r for r in records if r[2] is None and r[3] is None]

        def take(community, n):
            pool = [r for r in open_both if r[1] == community]
            chosen = rng.sample(pool, n)
            for r in chosen:
                open_both.remove(r)
            return chosen

        have_grid = Counter(r[3] for r in records if r[3] is not None)
        ins_groups = ["Q-16", "R-16", "Q,R-16", "S-16", "R-15", "Q-15", "R,S-15", "S-15",
                      "Q-17", "R-17", "R,S-16", "S-17", "Q,R-15"]
        for i, r in enumerate(take("VA", 105 - have_grid["INS R-16"])):
            r[2], r[3] = "103", "INS " + ins_groups[i % len(ins_groups)]
        for r in take("WH", 5 - have_grid["Inset"]):
            r[2], r[3] = "208", "Inset"
        for r in take("WH", 11):
            r[2], r[3] = "208", "Inset "
        for r in take("WV", 11):
            r[2], r[3] = "3", "AA-1\xa51"
        for grid in ["C-8.9", "E-9.10", "C-79-84", "A,B,C,-4", "K,L,M,N,P,Q,-9",
                     "U,V-19, U-20", "B-13,14,15,1, 17,18 19,20,21,22", "Q-54 "]:
            r = rng.choice(open_both)
            open_both.remove(r)
            r[2], r[3] = self.atlas.pages(r[1], "single"), grid

        open_page = [r for r in records if r[2] is None]
        va = [r for r in open_page if r[1] == "VA"]
        nw = [r for r in open_page if r[1] == "NW"]
        roman = [("VI", 104), ("VII", 48), ("VI,VII", 5)]
        chosen = rng.sample(va, sum(n for _, n in roman) - 1)
        at = 0
        for page, n in roman:
            n -= sum(1 for r in records if r[2] == page)
            for r in chosen[at:at + n]:
                r[2] = page
            at += n
        for r in rng.sample(nw, 19):
            r[2] = "X"
        open_page = [r for r in records if r[2] is None]
        forms = Counter(page_form(r[2]) for r in records if r[2] is not None)
        todo = []
        for form in ["list", "range", "ranges and numbers"]:
            todo += [form] * (PAGE_FORMS[form] - forms[form])
        todo += ["single"] * (len(open_page) - len(todo))
        rng.shuffle(todo)
        for r, form in zip(open_page, todo):
            r[2] = self.atlas.pages(r[1], form)
        for r in records:
            if r[3] is None:
                r[3] = self.atlas.grid(r[2])

    # -- order ---------------------------------------------------------------
    def order(self):
        rng = self.rng
        tiebreak = {}
        for r in self.records:
            key = tuple(r)
            if key not in tiebreak:
                tiebreak[key] = rng.random()
        quirks = {"SOUTH-DYKE RD.": "SOUTHDYKE RD.", "BEAU-PARK PL.": "BEAUPARK PL.",
                  "D'ARCY ST.": "DARCY ST.", "WATERLOO ST": "WATERLOO ST.",
                  "BR\xf3L\x83 MS.": "BROLF MS."}
        moved = [r for r in self.records if r[0] in quirks]
        rest = [r for r in self.records if r[0] not in quirks]
        rest.sort(key=lambda r: (fold(r[0]), tiebreak[tuple(r)]))
        for r in moved:
            key = fold(quirks[r[0]])
            at = next(i for i, other in enumerate(rest) if fold(other[0]) > key)
            rest.insert(at, r)
        return rest + self.tail

    def build(self):
        self.telling_records()
        reserved = {w for name in self.names for w in name.split()}
        pool = build_base_pool(reserved)
        self.rng.shuffle(pool)
        special_pool = pool[:700]
        fill_pool = pool[700:]
        self.order_quirks()
        self.articles()
        self.numbered_roads()
        self.digit_led()
        self.high_names()
        self.punctuation(special_pool)
        self.directions(special_pool[:200])
        self.lower_case(special_pool)
        self.endings(special_pool[200:400])
        self.no_type_names(special_pool[400:600])
        self.without_full_stop(special_pool[600:])
        self.fill(fill_pool)
        self.place_on_pages()
        return self.order()


# ---------------------------------------------------------------------------
# Measuring the finished index.

def page_form(page):
    if re.fullmatch(r"[1-9]\d*", page):
        return "single"
    if re.fullmatch(r"[1-9]\d*(,[1-9]\d*){1,5}", page):
        return "list"
    if re.fullmatch(r"\d+-\d+", page):
        return "range"
    if re.fullmatch(r"(\d+(-\d+)?)(,\d+(-\d+)?)+", page):
        return "ranges and numbers"
    if page in ("VI", "VII", "X"):
        return "roman"
    if re.fullmatch(r"(VI|VII|X),(VI|VII|X)", page):
        return "roman list"
    return "irregular"


GRID_NUMBER = r"(?:[1-9]|[1-8]\d|9[0-3])"
GRID_GROUP = r"[%s](?:,[%s])*-%s(?:,%s)*" % (LETTERS, LETTERS, GRID_NUMBER, GRID_NUMBER)
GRID_FORM = re.compile(r"%s(?:,%s)*" % (GRID_GROUP, GRID_GROUP))


def grid_groups(grid):
    return re.findall(r"((?:[A-Z],)*[A-Z])-((?:\d+,)*\d+)(?=,[A-Z]|$)", grid)


def is_multi_type(name):
    word = last_word(name)
    parts = word.split(",")
    return len(parts) > 1 and all(p.rstrip(".") in TYPE_WORDS for p in parts)


def measure(table):
    """Every figure of the index, computed from the records alone."""
    names = [r[0] for r in table]
    alpha = table[:ALPHA_PART]
    f = {}
    f["records"] = len(table)
    f["first"] = tuple(table[0])
    f["last alphabetical"] = alpha[-1][0]
    f["last"] = tuple(table[-1])
    inversions = [(a[0], b[0]) for a, b in zip(alpha, alpha[1:]) if fold(a[0]) > fold(b[0])]
    f["inversions"] = len(inversions)
    # Each at a hyphen, an apostrophe, a byte above 127 or a missing final
    # full stop.
    f["unexplained inversions"] = [p for p in inversions
                                   if not re.search("[-'\xf3]", p[0] + p[1])
                                   and p != ("WATERLOO ST.", "WATERLOO ST")]
    f["second part"] = [(r[0], r[1]) for r in table[ALPHA_PART:ALPHA_PART + 7]]
    f["third part digit-led"] = all(r[0][0].isdigit() for r in table[ALPHA_PART + 7:])
    f["digit-led"] = sum(1 for n in names if n[0].isdigit())
    f["with digits"] = sum(1 for n in names if re.search(r"\d", n))
    tail = ALPHA_PART + 7
    ordinals = names[tail:tail + 29]
    f["ordinals in byte order"] = all(a < b for a, b in zip(ordinals, ordinals[1:]))
    f["first ordinals"] = ordinals[:4]
    f["last ordinal"] = ordinals[-1] if ordinals else None
    f["after the ordinals"] = names[tail + 29:tail + 33]
    f["second to last"] = names[-2] if len(names) > 1 else None
    # Langley's numbered streets close the index, by number, then by the rest.
    numbered = table[tail + 31:]
    f["numbered communities"] = sorted({r[1] for r in numbered})
    keys = []
    for r in numbered:
        m = re.match(r"\d+", r[0])
        keys.append((int(m.group()), r[0][m.end():]) if m else None)
    f["numbered in order"] = None not in keys and all(a < b for a, b in zip(keys, keys[1:]))
    lengths = {}
    for i, field in enumerate(["name", "community", "page", "grid"]):
        values = [len(r[i]) for r in table]
        lengths[field] = (min(values), max(values))
    f["lengths"] = lengths
    f["high bytes"] = Counter(ch for r in table for field in r for ch in field if ord(ch) > 127)
    f["names with high bytes"] = [(r[0], r[1]) for r in table if max(map(ord, r[0])) > 127]
    f["lower case"] = sum(1 for n in names if re.search(r"[a-z]", n))
    f["Mc"] = sum(1 for n in names if n.startswith("Mc"))
    f["Mac"] = sum(1 for n in names if n.startswith("Mac"))
    f["other lower case"] = sorted(n for n in names if re.search(r"[a-z]", n)
                                   and not n.startswith(("Mc", "Mac")))
    distinct = sorted(set(names))
    upper = set(distinct)
    f["both spellings"] = sorted(n for n in distinct if re.search(r"[a-z]", n) and n.upper() in upper)
    f["end with full stop"] = sum(1 for n in names if n.endswith("."))
    f["end with two full stops"] = sum(1 for n in names if n.endswith(".."))
    f["double blanks"] = sum(1 for n in names if "  " in n)
    endings = Counter()
    for n in names:
        if re.search(r" [NSEW]\.$", n):
            endings["blank letter stop"] += 1
        elif re.search(r" [NSEW]$", n):
            endings["blank letter"] += 1
        elif re.search(r" [NSEW]\.[NSEW]\.$", n):
            endings["two letters"] += 1
        elif re.search(r"[A-Z]\.[NSEW]\.$", n):
            endings["joined"] += 1
        elif re.search(r" [NSEW]\.[,&][NSEW]\.$", n):
            endings["two directions"] += 1
    f["direction endings"] = dict(endings)
    f["blank letter stop"] = dict(Counter(n[-2] for n in names if re.search(r" [NSEW]\.$", n)))
    f["multi type"] = sum(1 for n in names if is_multi_type(n))
    f["leading article"] = sorted(n for n in names if fold(n).startswith("the "))
    f["trailing article"] = sorted(n for n in names if n.endswith(", THE"))
    f["characters"] = Counter(ch for n in names for ch in n if not ch.isalnum() and ch != " ")
    f["stray characters"] = sorted({ch for n in names for ch in n
                                    if not (ch.isascii() and (ch.isalnum() or ch in " .,'-:&/"))})
    counts = Counter(names)
    f["distinct names"] = len(counts)
    f["repeated names"] = sum(1 for n in counts.values() if n > 1)
    f["MAPLE ST."] = counts["MAPLE ST."]
    f["most repeated"] = max(counts.values())
    f["last words"] = {w: sum(1 for n in names if last_word(n) == w) for w in LAST_WORDS}
    f["last words beyond"] = max((c for w, c in Counter(last_word(n) for n in names).items()
                                  if w not in LAST_WORDS and w in
                                  {t + "." for t in TYPE_WORDS}), default=0)
    f["last words by type"] = {(w, t): sum(1 for n in names if last_word(n) == w
                                          and compare(n, "", type_row(t)) == 0)
                               for w, types in LAST_WORD_TYPES.items() for t in types}
    no_type = [n for n in names if not matches_some_type(n)]
    f["no type"] = len(no_type)
    f["no type endings"] = {e: sum(1 for n in no_type if n.endswith(e)
                                   and not (e == "WYND" and n.endswith("WYND.")))
                            for e in NO_TYPE_ENDINGS}
    f["communities"] = Counter(r[1] for r in table)
    f["pages"] = Counter(page_form(r[2]) for r in table)
    f["roman"] = Counter(r[2] for r in table if page_form(r[2]).startswith("roman"))
    f["roman VI/VII outside VA"] = sum(1 for r in table if "VI" in r[2] and r[1] != "VA")
    numbers = [int(x) for r in table if page_form(r[2]) not in ("irregular",)
               for x in re.findall(r"\d+", r[2])]
    f["page 339"] = [tuple(r) for r in table if "339" in re.findall(r"\d+", r[2])]
    f["page numbers"] = (min(numbers, default=None), max((n for n in numbers if n != 339), default=None))
    f["irregular pages"] = {page: [(r[0], r[1]) for r in table if r[2] == page]
                            for page in IRREGULAR_PAGES}
    regular = [r[3] for r in table if GRID_FORM.fullmatch(r[3])]
    f["regular grids"] = len(regular)
    groups = [g for grid in regular for g in grid_groups(grid)]
    f["grid groups max"] = max((len(grid_groups(grid)) for grid in regular), default=0)
    f["grid letters max"] = max((len(g[0].split(",")) for g in groups), default=0)
    f["grid numbers max"] = max((len(g[1].split(",")) for g in groups), default=0)
    grid_numbers = [int(x) for g in groups for x in g[1].split(",")]
    f["grid numbers"] = (min(grid_numbers, default=None), max(grid_numbers, default=None))
    irregular = [r for r in table if not GRID_FORM.fullmatch(r[3])]
    f["INS"] = (sum(1 for r in irregular if r[3].startswith("INS ")),
                all(r[1] == "VA" and r[2] == "103" and re.fullmatch("INS " + GRID_GROUP, r[3])
                    for r in irregular if r[3].startswith("INS ")))
    f["Inset"] = Counter((r[3], r[1], r[2]) for r in irregular if r[3].startswith("Inset"))
    f["yen"] = Counter((r[3], r[1], r[2]) for r in irregular if "\xa5" in r[3])
    f["single irregular"] = sorted(r[3] for r in irregular if not r[3].startswith(("INS ", "Inset"))
                                   and "\xa5" not in r[3])
    tuples = Counter(tuple(r) for r in table)
    f["duplicate pairs"] = sum(1 for n in tuples.values() if n == 2)
    f["duplicates beyond pairs"] = sum(1 for n in tuples.values() if n > 2)
    f["adjacent duplicates"] = sum(1 for a, b in zip(table, table[1:]) if a == b)
    first_at = {}
    for i, r in enumerate(table):
        first_at.setdefault(tuple(r), i)
    f["duplicates apart"] = sorted("%s %s" % (t[0], t[1]) for t, n in tuples.items() if n == 2
                                   and tuple(table[first_at[t] + 1]) != t)
    f["AINTREE DR. records"] = tuples[("AINTREE DR.", "NVD", "6", "D-11")]
    pairs = Counter((r[0], r[1]) for r in table)
    f["name community pairs"] = sum(1 for n in pairs.values() if n == 2)
    f["name community beyond pairs"] = sum(1 for n in pairs.values() if n > 2)
    f["directions"] = {d: sum(1 for n in names if compare(n, "", -1, d) == 0) for d in "NSEW"}
    f["HIGH"] = [n for n in names if compare(n, "HIGH") == 0]
    high_blank = {n for n in names if compare(n, "HIGH ") == 0}
    f["HIGH with its blank"] = ("HIGH ST." in high_blank, "HIGHBURY ST." in high_blank)
    f["community searches"] = {c: (sum(1 for r in table if street_matches(r, community=c)),
                                   sum(1 for r in table if street_matches(r, community=c.lower())))
                               for c in CODES}
    f["empty criteria rejects"] = [n for n in names if compare(n) != 0]
    f["fields"] = all(r[i] for r in table for i in range(4)) and not any(
        ch in "\t\n\r\0" or ord(ch) < 32 or ord(ch) == 127 for r in table for field in r for ch in field)
    f["ABBEY AVE."] = [(r[1], r[2]) for r in table if r[0] == "ABBEY AVE."]
    f["ABBEY AVE. in BU"] = [(r[0], r[2]) for r in table if street_matches(r, "ABBEY AVE.", community="BU")]
    return f


EXPECTED_RECORDS = [
    ("A.P.A RD", "PR", "137", "M-14,15"), ("ABBEY DR.", "SU", "75,76", "T-33"),
    ("ABBOTSFORD-MISSION HWY.", "AB", "117,151,173", "Z,A,C,D-59"),
    ("ABERNETHY WY.", "MR", "50,51", "N,P-41,P-42"), ("ABBOTT ST.", "VA", "VII", "J-11"),
    ("AEGEAN CR.", "VA", "103", "INS R-16"), ("GATEWAY LOOP", "WH", "208", "Inset"),
    ("HARRIS RD.", "AB", "148-152", "A-50,51,53,57,59,61"),
    ("HARRIS RD.", "P.Me", "35,49", "K,M,P,R-36"),
    ("MARINE DR. S.W.", "VA", "38,39,40", "P-7,Q-9,R-9,10,11"),
    ("McDONALD RD.", "CH", "92", "S-79"), ("THE DELL", "CO", "32", "L-29"),
    ("GLEN, THE", "WV", "3", "C-3"), ("DEHAVILLAND DR.,PL.,CT.", "AB", "172", "F-55"),
    ("252A CR.", "LN", "112", "X,Y-45,46"), ("AINTREE DR.", "NVD", "6", "D-11"),
]
EXAMPLE_NAMES = """A.P.A RD|GATEWAY LOOP|BROADWAY E|CARMELO AVE,|PERRY ST..|CAMELLIA  CT.|
AZUARE RD. N.|BALMORAL RD. E.|BROADWAY, E.|BALMORAL RD. W.|AIRPORT RD. S.|RIVER RD. W|
PICCADILLY N|PICCADILLY S|GREENSIDE DR.W.|McGUIRE AVE.S.|MARINE DR. N.W.|MARINE DR. S.E.|
MARINE DR. S.W.|BOURQUIN CR. E.,W.|FULLER CR. N.&S.|ASTORIA CR.,CT.|DEHAVILLAND DR.,PL.,CT.|
SUNDIAL CR,PL.|THE BOULEVARD|THE DEL|THE DELL|THE HIGH ST.|BYWAY, THE|CASTINGS, THE|
CRESCENT, THE|DALE, THE|GLEN, THE|TERRACE, THE|P'a:Q'ES LN.|PIPEHO:M RD.|WELA:M RD.|
RHUM & EIGG DR.|AGASSIZ/ROSEDALE HWY.|McDONALD RD.|MacDONALD AVE.|DeGRAFF RD.|
MACDONALD AVE. N.|MCBRIDE ST.|McBRIDE ST.|McKAY AVE.|MCKAY AVE.|McTAVISH PL.|MCTAVISH PL.|
ABBEY AVE.|ABBOTT ST.|MAPLE ST.|AINTREE DR.|NO. 1 RD.|NO. 2 RD.|NO. 3 RD.|NO. 4 RD.|NO. 5 RD.|
10TH ST.|11TH ST.|18TH BEST AVE.|1ST AVE.|9TH ST.|22ND CHERRY AVE.|30TH TUNBRIDGE AVE.|
45 PL.|45A CR.|242 DR.|252A CR.|ZURICH DR.|BOLIVAR CR..|CEDAR PARK N.|MILLYARD|BROADWAY|
BARNET HWY.|HIGH ST.|HIGHBURY ST.|THEA DR.|OAK|KOERNER RD.|CHESTNUT ST.|PIONEER WY.|
LINCOLN AVE.|HARRIS RD.|ABBEY DR.|ABERNETHY WY.|AEGEAN CR.|ABBOTSFORD-MISSION HWY.""".replace("\n", "").split("|")


def verify(table):
    f = measure(table)
    problems = []

    def expect(label, got, want):
        if got == want:
            return
        if isinstance(got, dict) and isinstance(want, dict):
            # Only the entries that differ, with None for one that is missing.
            keys = sorted(set(got) | set(want), key=repr)
            got = {k: got.get(k) for k in keys if got.get(k) != want.get(k)}
            want = {k: want.get(k) for k in got}
        problems.append("%s: got %r, want %r" % (label, got, want))

    expect("records", f["records"], RECORDS)
    expect("first record", f["first"], ("A.P.A RD", "PR", "137", "M-14,15"))
    expect("last record", f["last"], ("252A CR.", "LN", "112", "X,Y-45,46"))
    expect("last alphabetical", f["last alphabetical"], "ZURICH DR.")
    expect("out-of-order pairs", f["inversions"], 5)
    expect("out-of-order pairs without a reason", f["unexplained inversions"], [])
    expect("second part", [n for n, _ in f["second part"]],
           ["NO. 1 RD.", "NO. 2 RD.", "NO. 3 RD.", "NO. 3 RD.", "NO. 4 RD.", "NO. 4 RD.", "NO. 5 RD."])
    expect("second part communities", sorted({c for _, c in f["second part"]}), ["AB", "CH"])
    expect("third part", f["third part digit-led"], True)
    expect("digit-led", f["digit-led"], 55)
    expect("names with digits", f["with digits"], 97)
    expect("ordinals in byte order", f["ordinals in byte order"], True)
    expect("first ordinals", f["first ordinals"], ["10TH ST.", "11TH ST.", "18TH BEST AVE.", "1ST AVE."])
    expect("last ordinal", f["last ordinal"], "9TH ST.")
    expect("after the ordinals", f["after the ordinals"],
           ["22ND CHERRY AVE.", "30TH TUNBRIDGE AVE.", "45 PL.", "45A CR."])
    expect("second to last", f["second to last"], "242 DR.")
    expect("numbered streets' communities", f["numbered communities"], ["LN"])
    expect("numbered streets in order", f["numbered in order"], True)
    expect("lengths", f["lengths"], {"name": (3, 27), "community": (2, 4), "page": (1, 23), "grid": (3, 67)})
    expect("high bytes", dict(f["high bytes"]), {"\xf3": 1, "\x83": 1, "\xa5": 11})
    expect("names with high bytes", f["names with high bytes"], [("BR\xf3L\x83 MS.", "VA")])
    expect("lower case", f["lower case"], 198)
    expect("Mc", f["Mc"], 189)
    expect("Mac", f["Mac"], 7)
    expect("other lower case", f["other lower case"], ["DeGRAFF RD.", "P'a:Q'ES LN."])
    expect("both spellings", f["both spellings"], ["McBRIDE ST.", "McKAY AVE.", "McTAVISH PL."])
    expect("end with full stop", f["end with full stop"], 11776)
    expect("two full stops", f["end with two full stops"], 9)
    expect("double blanks", f["double blanks"], 8)
    expect("direction endings", f["direction endings"],
           {"blank letter stop": 134, "blank letter": 6, "joined": 4, "two letters": 3, "two directions": 2})
    expect("blank letter stop", f["blank letter stop"], {"N": 44, "E": 39, "W": 32, "S": 19})
    expect("multi type", f["multi type"], 74)
    expect("leading article", f["leading article"], ["THE BOULEVARD", "THE DEL", "THE DELL", "THE HIGH ST."])
    expect("trailing article", f["trailing article"],
           sorted(["BYWAY, THE", "CASTINGS, THE", "CRESCENT, THE", "DALE, THE", "GLEN, THE", "TERRACE, THE"]))
    chars = f["characters"]
    expect("punctuation", {ch: chars[ch] for ch in "'-:&/"}, {"'": 39, "-": 29, ":": 3, "&": 2, "/": 1})
    expect("stray characters", f["stray characters"], ["\x83", "\xf3"])
    expect("distinct names", f["distinct names"], DISTINCT_NAMES)
    expect("repeated names", f["repeated names"], REPEATED_NAMES)
    expect("MAPLE ST.", f["MAPLE ST."], 11)
    expect("most repeated", f["most repeated"], 11)
    expect("last words", f["last words"], LAST_WORDS)
    expect("last words by type", f["last words by type"],
           {(w, t): LAST_WORDS[w] for w, types in LAST_WORD_TYPES.items() for t in types})
    if f["last words beyond"] >= LAST_WORDS["HWY."]:
        problems.append("a last word outside the table is as frequent as HWY.")
    expect("no type", f["no type"], NO_TYPE_NAMES)
    expect("no type endings", f["no type endings"], NO_TYPE_ENDINGS)
    expect("communities", dict(sorted(f["communities"].items())), dict(sorted(TARGET.items())))
    expect("page forms", dict(sorted(f["pages"].items())), dict(sorted(PAGE_FORMS.items())))
    expect("roman pages", dict(sorted(f["roman"].items())), {"VI": 104, "VI,VII": 5, "VII": 48, "X": 19})
    expect("VI/VII outside VA", f["roman VI/VII outside VA"], 0)
    expect("page 339", [(n, c, p) for n, c, p, _ in f["page 339"]], [("McDONALD RD.", "RI", "339")])
    expect("page numbers", f["page numbers"], (2, 209))
    expect("irregular pages", f["irregular pages"], {p: [r] for p, r in IRREGULAR_PAGES.items()})
    expect("regular grids", f["regular grids"], 11838)
    expect("grid groups max", f["grid groups max"], 7)
    expect("grid letters max", f["grid letters max"], 11)
    expect("grid numbers max", f["grid numbers max"], 10)
    expect("grid numbers", f["grid numbers"], (1, 93))
    expect("INS", f["INS"], (105, True))
    expect("Inset", dict(f["Inset"]), {("Inset", "WH", "208"): 5, ("Inset ", "WH", "208"): 11})
    expect("yen", dict(f["yen"]), {("AA-1\xa51", "WV", "3"): 11})
    expect("single irregular grids", f["single irregular"],
           sorted(["C-8.9", "E-9.10", "C-79-84", "A,B,C,-4", "K,L,M,N,P,Q,-9", "U,V-19, U-20",
                   "B-13,14,15,1, 17,18 19,20,21,22", "Q-54 "]))
    expect("duplicate pairs", f["duplicate pairs"], DUPLICATE_PAIRS)
    expect("duplicates beyond pairs", f["duplicates beyond pairs"], 0)
    expect("adjacent duplicates", f["adjacent duplicates"], ADJACENT_DUPLICATE_PAIRS)
    expect("duplicates apart", f["duplicates apart"], ["NO. 2 RD. AB", "NO. 3 RD. AB"])
    expect("AINTREE DR. records", f["AINTREE DR. records"], 2)
    expect("name community pairs", f["name community pairs"], NAME_COMMUNITY_PAIRS)
    expect("name community beyond pairs", f["name community beyond pairs"], 0)
    expect("directions", f["directions"], DIRECTION_PASSES)
    expect("HIGH", (len(f["HIGH"]), f["HIGH"][-1] if f["HIGH"] else None, all(fold(n).startswith("high") for n in f["HIGH"][:-1])),
           (33, "THE HIGH ST.", True))
    expect("HIGH with its blank: HIGH ST., HIGHBURY ST.", f["HIGH with its blank"], (True, False))
    expect("community searches", f["community searches"], {c: (TARGET[c], TARGET[c]) for c in CODES})
    expect("names the empty search rejects", f["empty criteria rejects"], [])
    expect("fields", f["fields"], True)
    expect("ABBEY AVE.", f["ABBEY AVE."], [("BU", "28")])
    expect("search ABBEY AVE. in BU", f["ABBEY AVE. in BU"], [("ABBEY AVE.", "28")])
    rows = {tuple(r) for r in table}
    for record in EXPECTED_RECORDS:
        if record not in rows:
            problems.append("missing record %r" % (record,))
    names = {r[0] for r in table}
    for name in EXAMPLE_NAMES:
        if name not in names:
            problems.append("missing example name %r" % name)
    return problems


# ---------------------------------------------------------------------------
# Reading an index back, checking it, and the searches for the C++ matcher.

HEADER = "name\tcommunity\tpage\tgrid"
FIELDS = HEADER.split("\t")


def read_tsv(path):
    """The records of an index file as this script writes it: latin-1 bytes, a
    header line, then four TAB-separated fields a line, LF line ends. Returns
    (records, problems), each problem as "path:line: what is wrong"."""
    try:
        with open(path, "rb") as handle:
            text = handle.read().decode("latin-1")
    except OSError as error:
        return [], ["%s: cannot read: %s" % (path, error.strerror or error)]
    lines = text.split("\n")
    if lines[-1] == "":
        lines.pop()  # the line feed ending the last line
    problems = []
    if not lines or lines[0] != HEADER:
        problems.append("%s:1: header line is %r, want %r" % (path, lines[0] if lines else "", HEADER))
    records = []
    for number, line in enumerate(lines[1:], start=2):
        if "\r" in line:
            problems.append("%s:%d: carriage return; line ends must be LF only" % (path, number))
            continue
        fields = line.split("\t")
        if len(fields) != len(FIELDS):
            problems.append("%s:%d: expected 4 TAB-separated fields (name, community, page, grid), found %d"
                            % (path, number, len(fields)))
            continue
        empty = [name for name, value in zip(FIELDS, fields) if not value]
        if empty:
            problems.append("%s:%d: empty %s field" % (path, number, " and ".join(empty)))
            continue
        records.append(fields)
    if not records and not problems:
        problems.append("%s:%d: no records after the header line" % (path, len(lines) + 1))
    return records, problems


def check_index(path):
    """--check: the figures of the stand-in index, measured on a file."""
    table, problems = read_tsv(path)
    if not problems:
        problems = ["%s: %s" % (path, p) for p in verify(table)]
    if problems:
        for p in problems:
            print(p)
        print("%s: %d problem%s: not the stand-in index as tools/generate_streets.py makes it"
              % (path, len(problems), "" if len(problems) == 1 else "s"))
        return 1
    print("%s: %d records, every figure of the stand-in index holds" % (path, len(table)))
    return 0


# The searches run by both this script's replica of the matcher and the C++
# matcher (tests/street_index_test.cpp): (query, street type name, direction,
# community code), "" for any.
SEARCHES = (
    [("", "", "", "")]
    + [("", "", d, "") for d in "NSEW"]
    + [(q, "", "", "") for q in ("HIGH", "high", "HIGH ", "THE", "the h", "Mc", "MC", "BR\xd3L",
                                 "NO. ", "1", "A.P.A RD", "ABBEY AVE.X")]
    + [("", t, "", "") for t, _ in STREET_TYPES]
    + [("", "", "", c) for c in CODES]
    + [("", "", "", c) for c in ("p.me", "bu", "P", "NV", "PMX")]
    + [("ABBEY AVE.", "", "", "BU"), ("", "ROAD", "N", ""), ("", "STREET", "E", "VA"),
       ("MARINE", "DRIVE", "W", ""), ("", "LANE", "", "AB"), ("", "LINE", "S", ""),
       ("H", "WAY", "", ""), ("the", "STREET", "", ""), ("", "CRESCENT", "W", "NVD")]
)


def write_searches(path, out):
    """--searches: for each search of SEARCHES, the line numbers of the index
    file that it finds, as TAB-separated lines: query, street type,
    direction, community, the line numbers joined by blanks."""
    table, problems = read_tsv(path)
    if problems:
        for p in problems:
            print(p, file=sys.stderr)
        return 1
    lines = ["query\ttype\tdirection\tcommunity\tlines of " + os.path.basename(path)]
    for query, type_name, direction, community in SEARCHES:
        row = type_row(type_name)
        found = [str(i + 2) for i, r in enumerate(table) if street_matches(r, query, row, direction, community)]
        lines.append("\t".join([query, type_name, direction, community, " ".join(found)]))
    data = ("\n".join(lines) + "\n").encode("latin-1")
    if out is None:
        sys.stdout.buffer.write(data)
    else:
        write_file(out, data)
    return 0


def write_file(path, data):
    try:
        write_file_atomically(path, data)
    except OSError as e:
        fail("cannot write %s: %s" % (path, e.strerror or e))


USAGE = """usage: generate_streets.py [OUTPUT.tsv]      write the stand-in index (default data/streets.tsv)
       generate_streets.py --check INDEX.tsv   check an index file against the stand-in's figures
       generate_streets.py --searches INDEX.tsv [OUTPUT]
                                               the lines each search of the matcher's test finds"""


def main(argv):
    args = argv[1:]
    if args and args[0] == "--check" and len(args) == 2:
        return check_index(args[1])
    if args and args[0] == "--searches" and len(args) in (2, 3):
        return write_searches(args[1], args[2] if len(args) == 3 else None)
    if len(args) > 1 or (args and args[0].startswith("-")):
        print(USAGE, file=sys.stderr)
        return 2
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = args[0] if args else os.path.join(root, "data", "streets.tsv")
    table = Builder().build()
    problems = verify(table)
    if os.environ.get("STREETS_DEBUG"):
        alpha = table[:ALPHA_PART]
        for a, b in zip(alpha, alpha[1:]):
            if fold(a[0]) > fold(b[0]):
                print("out of order:", repr(a[0]), repr(b[0]))
    if problems:
        fail("the index is off:\n  " + "\n  ".join(problems))
    lines = [HEADER] + ["\t".join(r) for r in table]
    write_file(out, ("\n".join(lines) + "\n").encode("latin-1"))
    print("wrote %s: %d records" % (out, len(table)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
